// The resources of the built torneo.exe, read back as Windows reads them:
// the version information Explorer shows (the version the program itself
// tells with --version), the application manifest (parsed by the system
// into an activation context, as it is when the program starts), and the
// icon (the images of dist/icons/torneo.ico).
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A path of the machine that built the tests (cross-built, under Wine) is
// on Wine's drive Z:.
std::wstring Percorso(std::wstring percorso)
{
    if (!percorso.empty() && percorso.front() == L'/')
        percorso = L"Z:" + percorso;
    std::replace(percorso.begin(), percorso.end(), L'/', L'\\');
    return percorso;
}

const std::wstring programma = Percorso(TORNEO_EXE);

// What `programma` with `argomenti` writes to standard output, and its
// status.
std::string Uscita(const std::wstring &argomenti, DWORD &stato)
{
    SECURITY_ATTRIBUTES ereditabile{sizeof ereditabile, nullptr, TRUE};
    HANDLE lettura = nullptr;
    HANDLE scrittura = nullptr;
    if (!CreatePipe(&lettura, &scrittura, &ereditabile, 0))
        return "no pipe";
    SetHandleInformation(lettura, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW avvio{};
    avvio.cb = sizeof avvio;
    avvio.dwFlags = STARTF_USESTDHANDLES;
    avvio.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    avvio.hStdOutput = scrittura;
    avvio.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    std::wstring comando = L"\"" + programma + L"\" " + argomenti;
    PROCESS_INFORMATION processo{};
    const BOOL partito =
        CreateProcessW(nullptr, comando.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &avvio, &processo);
    CloseHandle(scrittura);
    std::string uscita;
    if (partito) {
        char porzione[256];
        DWORD letti = 0;
        while (ReadFile(lettura, porzione, sizeof porzione, &letti, nullptr) && letti > 0)
            uscita.append(porzione, letti);
        WaitForSingleObject(processo.hProcess, INFINITE);
        GetExitCodeProcess(processo.hProcess, &stato);
        CloseHandle(processo.hProcess);
        CloseHandle(processo.hThread);
    }
    CloseHandle(lettura);
    return uscita;
}

// The program's resources, its image loaded as data.
class Risorse : public ::testing::Test {
protected:
    void SetUp() override
    {
        modulo = LoadLibraryExW(programma.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_NE(modulo, nullptr) << "cannot load " << GetLastError();
    }
    void TearDown() override { FreeLibrary(modulo); }

    // The bytes of resource `nome` of `tipo`; none if there is none.
    std::string Risorsa(const wchar_t *tipo, const wchar_t *nome) const
    {
        const HRSRC trovata = FindResourceW(modulo, nome, tipo);
        if (!trovata)
            return {};
        const HGLOBAL caricata = LoadResource(modulo, trovata);
        const char *byte = static_cast<const char *>(LockResource(caricata));
        return byte ? std::string(byte, SizeofResource(modulo, trovata)) : std::string();
    }

    HMODULE modulo = nullptr;
};

std::wstring Largo(const std::string &testo) { return std::wstring(testo.begin(), testo.end()); } // ASCII

// The version the properties show is the one the program tells, in
// numbers and in words, with the product's name, description, maker and
// copyright.
TEST_F(Risorse, VersionInformationIsTheProgramsVersion)
{
    DWORD stato = 1;
    const std::string versione = Uscita(L"--version", stato);
    ASSERT_EQ(stato, 0u);
    ASSERT_EQ(versione.rfind("torneo ", 0), 0u) << versione;
    const std::string numeri = versione.substr(7, versione.find_first_of("\r\n") - 7);

    DWORD dimensione = GetFileVersionInfoSizeW(programma.c_str(), nullptr);
    ASSERT_GT(dimensione, 0u) << "no version information";
    std::vector<char> dati(dimensione);
    ASSERT_TRUE(GetFileVersionInfoW(programma.c_str(), 0, dimensione, dati.data()));

    VS_FIXEDFILEINFO *fissa = nullptr;
    UINT lunghezza = 0;
    ASSERT_TRUE(VerQueryValueW(dati.data(), L"\\", reinterpret_cast<void **>(&fissa), &lunghezza));
    const std::string dalNumero = std::to_string(HIWORD(fissa->dwFileVersionMS)) + "." +
                                  std::to_string(LOWORD(fissa->dwFileVersionMS)) + "." +
                                  std::to_string(HIWORD(fissa->dwFileVersionLS));
    EXPECT_EQ(dalNumero, numeri);
    EXPECT_EQ(LOWORD(fissa->dwFileVersionLS), 0u);
    EXPECT_EQ(fissa->dwProductVersionMS, fissa->dwFileVersionMS);
    EXPECT_EQ(fissa->dwProductVersionLS, fissa->dwFileVersionLS);
    EXPECT_EQ(fissa->dwFileType, static_cast<DWORD>(VFT_APP));

    struct Traduzione {
        WORD lingua, codice;
    } *traduzioni = nullptr;
    ASSERT_TRUE(
        VerQueryValueW(dati.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void **>(&traduzioni), &lunghezza));
    ASSERT_GE(lunghezza, sizeof *traduzioni);
    wchar_t blocco[16];
    swprintf(blocco, 16, L"%04X%04X", traduzioni->lingua, traduzioni->codice);
    const auto Valore = [&](const wchar_t *nome) {
        wchar_t *valore = nullptr;
        UINT caratteri = 0;
        const std::wstring via = std::wstring(L"\\StringFileInfo\\") + blocco + L"\\" + nome;
        if (!VerQueryValueW(dati.data(), via.c_str(), reinterpret_cast<void **>(&valore), &caratteri) || !valore)
            return std::wstring(L"(none)");
        return std::wstring(valore);
    };
    EXPECT_EQ(Valore(L"FileVersion"), Largo(numeri));
    EXPECT_EQ(Valore(L"ProductVersion"), Largo(numeri));
    EXPECT_EQ(Valore(L"ProductName"), L"torneo");
    EXPECT_EQ(Valore(L"OriginalFilename"), L"torneo.exe");
    for (const wchar_t *nome : {L"FileDescription", L"CompanyName", L"LegalCopyright"}) {
        SCOPED_TRACE(std::string(nome, nome + wcslen(nome)));
        const std::wstring valore = Valore(nome);
        EXPECT_NE(valore, L"(none)");
        EXPECT_FALSE(valore.empty());
        EXPECT_EQ(valore.find(L'@'), std::wstring::npos) << "a name left unfilled";
    }
    EXPECT_EQ(Valore(L"LegalCopyright").rfind(L"Copyright", 0), 0u);
}

// The manifest parses: the system makes an activation context of it, and
// reads from it the run level (as invoker, no elevation asked for), the
// systems it was written for (Windows 10 and 11) and the code page (UTF-8).
TEST_F(Risorse, TheManifestParsesAsTheSystemReadsIt)
{
    const std::string testo = Risorsa(RT_MANIFEST, CREATEPROCESS_MANIFEST_RESOURCE_ID);
    ASSERT_FALSE(testo.empty()) << "no manifest";
    EXPECT_NE(testo.find("<activeCodePage"), std::string::npos);

    ACTCTXW richiesta{};
    richiesta.cbSize = sizeof richiesta;
    richiesta.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    richiesta.lpSource = programma.c_str();
    richiesta.lpResourceName = CREATEPROCESS_MANIFEST_RESOURCE_ID;
    const HANDLE contesto = CreateActCtxW(&richiesta);
    ASSERT_NE(contesto, INVALID_HANDLE_VALUE) << "the system refuses the manifest: " << GetLastError();

    ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION livello{};
    SIZE_T scritti = 0;
    ASSERT_TRUE(
        QueryActCtxW(0, contesto, nullptr, RunlevelInformationInActivationContext, &livello, sizeof livello, &scritti));
    EXPECT_EQ(livello.RunLevel, ACTCTX_RUN_LEVEL_AS_INVOKER);
    EXPECT_FALSE(livello.UiAccess);

    // The count of elements, then the elements, as Windows 10 and later
    // (and Wine) lay them out: each with the highest version tested, which
    // MinGW's headers leave out.
    struct {
        DWORD quanti;
        struct {
            GUID id;
            DWORD tipo;
            ULONGLONG versioneMassima;
        } elementi[4];
    } compatibilita{};
    ASSERT_TRUE(QueryActCtxW(0, contesto, nullptr, CompatibilityInformationInActivationContext, &compatibilita,
                             sizeof compatibilita, &scritti));
    const GUID windows10{0x8e0f7a12, 0xbfb3, 0x4fe8, {0xb9, 0xa5, 0x48, 0xfd, 0x50, 0xa1, 0x5a, 0x9a}};
    ASSERT_EQ(compatibilita.quanti, 1u) << "systems written for";
    EXPECT_EQ(compatibilita.elementi[0].tipo, static_cast<DWORD>(ACTCTX_COMPATIBILITY_ELEMENT_TYPE_OS));
    EXPECT_TRUE(IsEqualGUID(compatibilita.elementi[0].id, windows10)) << "not Windows 10 and 11";

    wchar_t codice[16] = L"";
    ASSERT_TRUE(QueryActCtxSettingsW(0, contesto, L"http://schemas.microsoft.com/SMI/2019/WindowsSettings",
                                     L"activeCodePage", codice, std::size(codice), &scritti));
    EXPECT_STREQ(codice, L"UTF-8");
    ReleaseActCtx(contesto);
}

std::string Leggi(const std::wstring &nome)
{
    std::ifstream file(Percorso(TORNEO_ICONE + nome).c_str(), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The icon is dist/icons/torneo.ico, whose images at 48, 64 and 128 pixels
// are the PNGs beside it: the same images, in the same order, in the one
// icon group, which Explorer shows.
TEST_F(Risorse, TheIconIsTheProjectsIcon)
{
    const std::string ico = Leggi(L"torneo.ico");
    ASSERT_GT(ico.size(), 6u) << "no dist/icons/torneo.ico";
    // Little-endian numbers of 16 and 32 bits at `dove`.
    const auto Parola = [](const std::string &byte, std::size_t dove) {
        const unsigned basso = static_cast<unsigned char>(byte[dove]);
        const unsigned alto = static_cast<unsigned char>(byte[dove + 1]);
        return basso | alto << 8;
    };
    const auto Doppia = [&](const std::string &byte, std::size_t dove) {
        return Parola(byte, dove) | Parola(byte, dove + 2) << 16;
    };
    const unsigned immagini = Parola(ico, 4);

    // The group: a directory as the .ico's, each entry naming an RT_ICON
    // resource instead of an offset.
    const std::string gruppo = Risorsa(RT_GROUP_ICON, MAKEINTRESOURCEW(1));
    ASSERT_EQ(gruppo.size(), 6u + 14u * immagini) << "no icon group 1 of " << immagini << " images";
    EXPECT_EQ(Parola(gruppo, 4), immagini);
    int png = 0;
    for (unsigned n = 0; n < immagini; ++n) {
        SCOPED_TRACE(n);
        const std::size_t voceIco = 6 + 16 * n;
        const std::size_t voce = 6 + 14 * n;
        EXPECT_EQ(gruppo.substr(voce, 8), ico.substr(voceIco, 8)) << "sides, colours, planes, depth";
        const std::string immagine = ico.substr(Doppia(ico, voceIco + 12), Doppia(ico, voceIco + 8));
        EXPECT_EQ(Risorsa(RT_ICON, MAKEINTRESOURCEW(Parola(gruppo, voce + 12))), immagine);
        const unsigned lato = static_cast<unsigned char>(ico[voceIco]);
        if (lato == 48 || lato == 64 || lato == 128) {
            EXPECT_EQ(immagine, Leggi(L"torneo-" + std::to_wstring(lato) + L".png")) << "not the drawing of the PNGs";
            ++png;
        }
    }
    EXPECT_EQ(png, 3);
    int gruppi = 0;
    EnumResourceNamesW(
        modulo, RT_GROUP_ICON,
        [](HMODULE, LPCWSTR, LPWSTR, LONG_PTR quanti) {
            ++*reinterpret_cast<int *>(quanti);
            return TRUE;
        },
        reinterpret_cast<LONG_PTR>(&gruppi));
    EXPECT_EQ(gruppi, 1) << "the icon Explorer shows is the first group's";
}

} // namespace
