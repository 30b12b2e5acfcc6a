"""A speech server for Orca that says nothing aloud: each utterance Orca
would speak goes, one a line, into the file named by TORNEO_VOCE, with the
time, whether it interrupts what went before, and its text (line breaks
as \\n). Orca takes it as its speech server factory from its settings
("speechServerFactory": "voce_orca"), found on PYTHONPATH."""

import os
import time

from orca import speechserver


class SpeechServer(speechserver.SpeechServer):
    _attivo = None

    @staticmethod
    def getFactoryName():
        return 'voce_orca'

    @staticmethod
    def getSpeechServers():
        return [SpeechServer.getSpeechServer()]

    @staticmethod
    def getSpeechServer(info=None):
        if SpeechServer._attivo is None:
            SpeechServer._attivo = SpeechServer()
        return SpeechServer._attivo

    @staticmethod
    def shutdownActiveServers():
        pass

    def __init__(self):
        super().__init__()
        self._registro = open(os.environ['TORNEO_VOCE'], 'a', buffering=1, encoding='utf-8')

    def _scrivi(self, cosa, testo, interrompe):
        linea = str(testo).replace('\\', '\\\\').replace('\n', '\\n')
        self._registro.write('%.3f\t%s\t%d\t%s\n' % (time.monotonic(), cosa, 1 if interrompe else 0, linea))

    def getInfo(self):
        return ['voce_orca', 'voce_orca']

    def getVoiceFamilies(self):
        return []

    def speak(self, text=None, acss=None, interrupt=True):
        if text:
            self._scrivi('parla', text, interrupt)

    def speakCharacter(self, character, acss=None):
        self._scrivi('carattere', character, True)

    def speakKeyEvent(self, event, acss=None):
        self._scrivi('tasto', event.getKeyName(), True)

    def sayAll(self, utteranceIterator, progressCallback):
        for contesto, _ in utteranceIterator:
            self._scrivi('parla', contesto.utterance, False)

    def shutdown(self):
        self._registro.flush()
