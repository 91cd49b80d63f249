#pragma once

// Records whose stored fields are listed once. A record type names its fields, in the stored
// order, in a specialisation of FieldTable:
//
//     template <> struct FieldTable<ItemStats> {
//         template <typename Visit> static constexpr void forEach(Visit &&visit) {
//             visit(QLatin1StringView("rx"), &ItemStats::rx);
//             ...
//         }
//     };
//
// and keeps a `QJsonObject extra` for the stored fields it does not define. Reading, writing and
// the set of known names all come from that one list, and it is checked when compiled: a name
// listed twice, or a member of the record missing from the list, does not build.
//
// A field is read as json::read reads its type; a list, a map keyed by text or an optional is
// read element by element, and a record inside one is read by its own table. An entry may add a
// codec, visit(name, member, Codec{}), whose static read(stored, out) replaces the default reading
// of that field (its writing stays the default).

#include "state/json_fields.h"
#include "state/json_writer.h"

#include <QJsonArray>
#include <QList>
#include <QMap>
#include <QString>
#include <array>
#include <cstddef>
#include <optional>
#include <utility>

namespace tonikey::state::json {

template <typename Record> struct FieldTable;

template <typename Record>
concept TabledRecord = requires(Record record) {
    sizeof(FieldTable<Record>);
    { record.extra } -> std::convertible_to<QJsonObject>;
};

namespace detail {

template <typename T> inline constexpr bool isList = false;
template <typename T> inline constexpr bool isList<QList<T>> = true;
template <typename T> inline constexpr bool isTextMap = false;
template <typename T> inline constexpr bool isTextMap<QMap<QString, T>> = true;
template <typename T> inline constexpr bool isOptional = false;
template <typename T> inline constexpr bool isOptional<std::optional<T>> = true;

// Stands for any member in an aggregate initialisation, to count a record's members.
struct AnyMember {
    template <typename T> operator T() const;
};

template <typename Record, typename... Members> consteval std::size_t memberCount() {
    if constexpr (requires { Record{Members{}..., AnyMember{}}; })
        return memberCount<Record, Members..., AnyMember>();
    else
        return sizeof...(Members);
}

consteval bool sameName(QLatin1StringView a, QLatin1StringView b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a.data()[i] != b.data()[i])
            return false;
    }
    return true;
}

} // namespace detail

template <TabledRecord Record>
inline constexpr std::size_t fieldCount = [] {
    std::size_t count = 0;
    FieldTable<Record>::forEach([&](QLatin1StringView, auto, auto...) { ++count; });
    return count;
}();

// The names of the table, in its order.
template <TabledRecord Record>
inline constexpr std::array<QLatin1StringView, fieldCount<Record>> fieldNames = [] {
    std::array<QLatin1StringView, fieldCount<Record>> names{};
    std::size_t i = 0;
    FieldTable<Record>::forEach([&](QLatin1StringView name, auto, auto...) { names[i++] = name; });
    return names;
}();

template <TabledRecord Record> consteval bool tableIsComplete() {
    const auto &names = fieldNames<Record>;
    for (std::size_t i = 0; i < names.size(); ++i) {
        for (std::size_t j = i + 1; j < names.size(); ++j) {
            if (detail::sameName(names[i], names[j]))
                return false;
        }
    }
    // Every member is listed, but for `extra`.
    return detail::memberCount<Record>() == names.size() + 1;
}

template <TabledRecord Record> Record readRecord(const QJsonObject &stored, Record record);
template <TabledRecord Record> void writeRecord(JsonWriter &writer, const Record &record);

// Reads `stored` into `out` when it has the right shape; otherwise leaves `out` alone and returns
// false. A list or map keeps only the elements that read; a stored null empties an optional.
template <typename T> bool readValue(const QJsonValue &stored, T &out) {
    if constexpr (TabledRecord<T>) {
        if (!stored.isObject())
            return false;
        out = readRecord(stored.toObject(), T{});
        return true;
    } else if constexpr (detail::isList<T>) {
        if (!stored.isArray())
            return false;
        const QJsonArray elements = stored.toArray();
        T list;
        list.reserve(elements.size());
        for (const QJsonValue &element : elements) {
            typename T::value_type item{};
            if (readValue(element, item))
                list.append(std::move(item));
        }
        out = std::move(list);
        return true;
    } else if constexpr (detail::isTextMap<T>) {
        if (!stored.isObject())
            return false;
        const QJsonObject members = stored.toObject();
        T map;
        for (auto it = members.constBegin(); it != members.constEnd(); ++it) {
            typename T::mapped_type item{};
            if (readValue(it.value(), item))
                map.insert(it.key(), std::move(item));
        }
        out = std::move(map);
        return true;
    } else if constexpr (detail::isOptional<T>) {
        if (stored.isNull()) {
            out.reset();
            return true;
        }
        typename T::value_type value{};
        if (!readValue(stored, value))
            return false;
        out = std::move(value);
        return true;
    } else {
        return read(stored, out);
    }
}

template <typename T> void writeValue(JsonWriter &writer, const T &value) {
    if constexpr (TabledRecord<T>) {
        writeRecord(writer, value);
    } else if constexpr (detail::isList<T>) {
        writer.beginArray();
        for (const auto &element : value)
            writeValue(writer, element);
        writer.endArray();
    } else if constexpr (detail::isTextMap<T>) {
        writer.beginObject();
        for (auto it = value.constBegin(); it != value.constEnd(); ++it) {
            writer.key(it.key());
            writeValue(writer, it.value());
        }
        writer.endObject();
    } else if constexpr (detail::isOptional<T>) {
        if (value)
            writeValue(writer, *value);
        else
            writer.value(QJsonValue(QJsonValue::Null));
    } else {
        writer.value(value);
    }
}

// `record` (the defaults) with every stored field of the right shape laid over it, and the
// stored fields the table does not name as its extra ones.
template <TabledRecord Record> Record readRecord(const QJsonObject &stored, Record record) {
    static_assert(tableIsComplete<Record>(), "a field is missing from the table or listed twice");
    FieldTable<Record>::forEach([&](QLatin1StringView name, auto member, auto... codec) {
        static_assert(sizeof...(codec) <= 1);
        const QJsonValue value = stored.value(name);
        if constexpr (sizeof...(codec) == 1)
            (decltype(codec)::read(value, record.*member), ...);
        else
            readValue(value, record.*member);
    });
    record.extra = unknownFields(stored, fieldNames<Record>);
    return record;
}

// The table's fields in its order, then the extra ones.
template <TabledRecord Record> void writeRecord(JsonWriter &writer, const Record &record) {
    static_assert(tableIsComplete<Record>(), "a field is missing from the table or listed twice");
    writer.beginObject();
    FieldTable<Record>::forEach([&](QLatin1StringView name, auto member, auto...) {
        writer.key(name);
        writeValue(writer, record.*member);
    });
    writer.members(record.extra);
    writer.endObject();
}

} // namespace tonikey::state::json
