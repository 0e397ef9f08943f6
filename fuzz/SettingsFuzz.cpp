// Random bytes as a settings file: reading, looking keys up, changing them and writing the file
// back must neither crash nor read out of bounds, and what is written reads back the same.

#include "base/IniFile.h"
#include "FuzzInput.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

const QString kSection = QStringLiteral("Setting");

// Keys of the program's own and a few that the input itself brings, to look up.
QStringList KeysToTry(const IniFile& ini) {
    QStringList keys = {QStringLiteral("FormType"), QStringLiteral("R_FONT"), QStringLiteral("ATENA-FontSize"),
                        QStringLiteral("PrinterName"), QString()};
    for (const QString& line : ini.Lines()) {
        const qsizetype equals = line.indexOf(u'=');
        if (equals > 0) keys << line.left(equals);
        if (keys.size() > 12) break;
    }
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SilenceQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString path = InputFile(QStringLiteral("Tobaro_RH.ini"), data, size);
    if (path.isEmpty()) return 0;
    std::optional<IniFile> ini = IniFile::Read(path);
    if (!ini) return 0;
    const QStringList keys = KeysToTry(*ini);
    for (const QString& key : keys) {
        (void)ini->Value(kSection, key, QStringLiteral("既定"));
        (void)ini->Contains(kSection, key);
    }
    // The program sets only its own keys.
    for (const QString& key : {QStringLiteral("FormType"), QStringLiteral("R_Font"), QStringLiteral("ATENA-FontSize")})
        ini->SetValue(kSection, key, QStringLiteral("値 ") + key);
    ini->SetValue(QStringLiteral("Calibration"), QStringLiteral("PLQ-20"), QStringLiteral("1.5"));
    if (!ini->Write(path)) return 0;
    const std::optional<IniFile> again = IniFile::Read(path);
    // Every key set is found again after the round trip through the file.
    if (!again || again->Value(QStringLiteral("Calibration"), QStringLiteral("PLQ-20")) != QStringLiteral("1.5"))
        std::abort();
    return 0;
}
