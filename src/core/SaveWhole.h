#pragma once

#include <QByteArrayView>
#include <QSaveFile>
#include <QString>

namespace orbel {

// Writes a whole file at once: the old file stays as it was unless every byte
// reached the disk. On failure `error` gets the reason.
inline bool SaveWhole(const QString& path, QByteArrayView bytes, QString* error = nullptr)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes.data(), bytes.size()) == bytes.size() && file.commit())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

} // namespace orbel
