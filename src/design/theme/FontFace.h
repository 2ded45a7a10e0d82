#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace vantor::design::fontface {

// The family and style a face's naming table gives (Windows, English).
struct FaceNames
{
    QString family;
    QString style;
    friend bool operator==(const FaceNames &, const FaceNames &) = default;
};

// The face as an OpenType (sfnt) file: a WOFF 1.0 file is unpacked, an
// OpenType file comes back as it is. Nothing for any other data, a
// damaged file or one that unpacks past `maxSize` bytes.
std::optional<QByteArray> sfntData(const QByteArray &file, qsizetype maxSize = 16 * 1024 * 1024);

// The sfnt `face` with the family and style of its naming table replaced
// (the legacy and the typographic names, and the full name), so that the
// faces of one family that ship as separate families ("Poppins Medium")
// register as weights of one family. Nothing for a damaged face.
std::optional<QByteArray> withNames(const QByteArray &face, const FaceNames &names);

// The names of an sfnt face; nothing when it has no readable naming table.
std::optional<FaceNames> faceNames(const QByteArray &face);

} // namespace vantor::design::fontface
