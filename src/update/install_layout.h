#pragma once

#include <QString>
#include <optional>

namespace tonikey::update {

// Where a self-updating installation keeps its program trees:
//
//   <root>/versions/<version>/bin/tonikey   one folder per installed version
//   <root>/current  -> versions/<version>   the program that starts (menu entry, launcher)
//   <root>/previous -> versions/<version>   the one before, kept for a rollback
//
// Switching is one rename of a new link over `current`, so a crash at any moment leaves either
// the old or the new program, whole.
class InstallLayout {
public:
    InstallLayout() = default;
    explicit InstallLayout(QString root) : root_(std::move(root)) {}

    // The layout the running program belongs to, or nothing when it was installed otherwise
    // (a system package, a build folder).
    static std::optional<InstallLayout> ofProgram(const QString &programPath);

    const QString &root() const { return root_; }
    QString versionsDir() const { return root_ + QLatin1String("/versions"); }
    QString currentLink() const { return root_ + QLatin1String("/current"); }
    QString previousLink() const { return root_ + QLatin1String("/previous"); }
    // The program to start after a switch: through `current`, so later updates move it too.
    QString launcher() const;
    static QString programInTree() { return QStringLiteral("bin/tonikey"); }

    // The version `current` names, or empty.
    QString currentVersion() const;
    bool writable() const;

    // Moves an unpacked, complete tree into versions/<version> and points `current` at it;
    // the version it replaces becomes `previous`, and older trees are removed.
    bool switchTo(const QString &unpackedTree, const QString &version, QString *error) const;
    // Points `current` back at `previous`.
    bool rollback(QString *error) const;

private:
    QString root_;
};

} // namespace tonikey::update
