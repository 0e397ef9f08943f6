#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>

// What the fuzz targets share: the readers take files, and Qt's warnings would bury libFuzzer's
// own output.

inline void SilenceQtMessages() {
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
}

// Writes the input as the file `name` in a folder kept for the whole run; its path, or empty when
// it cannot be written.
inline QString InputFile(const QString& name, const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir folder;
    const QString path = folder.filePath(name);
    QFile file(path);
    // Unbuffered: the input goes to the file in one write, without a buffer taken for every input.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) return {};
    file.write(reinterpret_cast<const char*>(data), qsizetype(size));
    return path;
}
