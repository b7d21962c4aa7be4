#pragma once

#include "core/FileChooser.h"

#include <QString>

#include <optional>

namespace orbel::test {

// Dialogs answered with given paths (empty: cancelled); remembers what the
// program proposed.
class GivenFiles : public FileChooser {
public:
    QString openFile(const QString&, const QString& filter, const QString& proposed) override
    {
        remember(filter, proposed);
        return open.value_or(path);
    }
    QString saveFile(const QString&, const QString& filter, const QString& proposed) override
    {
        remember(filter, proposed);
        return save.value_or(path);
    }
    QString fileToAddTo(const QString& title, const QString& filter, const QString& proposed) override
    {
        if (!addTo)
            return saveFile(title, filter, proposed);
        remember(filter, proposed);
        return *addTo;
    }
    QString chooseFolder(const QString&, const QString& proposed) override
    {
        lastProposed = proposed;
        return folder.value_or(proposed);
    }

    // Every file dialog's answer, unless its own is given.
    QString path;
    std::optional<QString> open;
    std::optional<QString> save;
    std::optional<QString> addTo;
    std::optional<QString> folder; // the proposed folder when not given
    QString lastProposed;
    QString lastFilter;

private:
    void remember(const QString& filter, const QString& proposed)
    {
        lastFilter = filter;
        lastProposed = proposed;
    }
};

} // namespace orbel::test
