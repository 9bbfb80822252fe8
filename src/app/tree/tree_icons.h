#pragma once

#include <QHash>
#include <QIcon>
#include <QString>

namespace orvane {

// The tree's image list: one icon per image key. The desktop theme's icon is used where one
// fits; the project's own icons stand in otherwise, so that no key is ever without an icon.
class TreeIcons {
public:
    TreeIcons();
    // The icon for an image key ("#1" is the game's emblem); a plain file icon for unknown keys.
    const QIcon& ForKey(const std::string& imageKey) const;

private:
    QHash<QString, QIcon> icons_;
};

}  // namespace orvane
