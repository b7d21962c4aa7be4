#pragma once

#include <QString>

namespace orbel {

// Open and save dialogs. An empty result means the user cancelled.
class FileChooser {
public:
    virtual ~FileChooser() = default;
    virtual QString openFile(const QString& title, const QString& filter, const QString& proposedPath) = 0;
    virtual QString saveFile(const QString& title, const QString& filter, const QString& proposedPath) = 0;
    // A folder; choosers that cannot ask keep the proposed one.
    virtual QString chooseFolder(const QString& /*title*/, const QString& proposedPath) { return proposedPath; }
};

} // namespace orbel
