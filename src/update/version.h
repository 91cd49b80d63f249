#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace tonikey::update {

// A semantic version: numbers compared as numbers (0.10.0 is above 0.9.9) and a release above
// any of its pre-releases. Build metadata after "+" is ignored, as the rules of semantic
// versioning say.
struct Version {
    int major = 0;
    int minor = 0;
    int patch = 0;
    QStringList prerelease;

    // Accepts an optional leading "v"; anything else that is not a version gives nothing.
    static std::optional<Version> parse(QStringView text);
    QString toString() const;
};

int compare(const Version &a, const Version &b);
inline bool operator<(const Version &a, const Version &b) {
    return compare(a, b) < 0;
}
inline bool operator==(const Version &a, const Version &b) {
    return compare(a, b) == 0;
}

} // namespace tonikey::update
