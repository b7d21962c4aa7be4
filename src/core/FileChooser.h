#pragma once

#include <QString>

namespace orbel {

// Open and save dialogs. An empty result means the user cancelled.
class FileChooser {
public:
    virtual ~FileChooser() = default;
    virtual QString openFile(const QString& title, const QString& filter, const QString& proposedPath) = 0;
    virtual QString saveFile(const QString& title, const QString& filter, const QString& proposedPath) = 0;
    // A file the writing adds to: an existing one is not replaced, so choosing it asks nothing.
    virtual QString fileToAddTo(const QString& title, const QString& filter, const QString& proposedPath)
    {
        return saveFile(title, filter, proposedPath);
    }
    // A folder; choosers that cannot ask keep the proposed one.
    virtual QString chooseFolder(const QString& /*title*/, const QString& proposedPath) { return proposedPath; }
};

// The dialogs answered by a path known beforehand (a recent file, the
// command line's argument).
class GivenPath : public FileChooser {
public:
    explicit GivenPath(QString path)
        : m_path(std::move(path))
    {
    }
    QString openFile(const QString&, const QString&, const QString&) override { return m_path; }
    QString saveFile(const QString&, const QString&, const QString&) override { return m_path; }

private:
    QString m_path;
};

} // namespace orbel
