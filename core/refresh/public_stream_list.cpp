// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/refresh/public_stream_list.h"

#include <algorithm>
#include <functional>
#include <optional>

#include <nlohmann/json.hpp>

namespace vantelo {
namespace {

using Json = nlohmann::json;

// The fields of one entry of a list, as far as they are text.
struct ListEntry {
    // Each field is unset when its key is absent. A non-string value, or a later duplicate key
    // with one, also resets it.
    std::optional<std::string> channel;
    std::optional<std::string> url;
    std::optional<std::string> httpReferrer;
    std::optional<std::string> referrer;
    std::optional<std::string> userAgent;
};

// Follows the parser's events through a list of objects: the array is level
// 1, each entry level 2; whatever an entry nests is passed over whole.
class ListEntryReader {
public:
    // onEntry runs as each entry object closes, before the rest of the list is parsed. A later
    // failure still leaves earlier calls made, which is why the readers collect into a local
    // first.
    explicit ListEntryReader(std::function<void(ListEntry&)> onEntry) : m_onEntry(std::move(onEntry)) {}

    // Non-string scalars pass nullopt, clearing whichever field they were keyed under.
    bool null() { return Value(std::nullopt); }
    bool boolean(bool) { return Value(std::nullopt); }
    bool number_integer(Json::number_integer_t) { return Value(std::nullopt); }
    bool number_unsigned(Json::number_unsigned_t) { return Value(std::nullopt); }
    bool number_float(Json::number_float_t, const Json::string_t&) { return Value(std::nullopt); }
    bool binary(Json::binary_t&) { return Value(std::nullopt); }
    bool string(Json::string_t& text) { return Value(std::move(text)); }

    // Only keys directly inside an entry map to a field. Keys nested deeper get null, so their
    // values are ignored.
    bool key(Json::string_t& name)
    {
        m_field = m_depth == 2 ? FieldNamed(name) : nullptr;
        return true;
    }

    bool start_object(std::size_t) { return Open(true); }
    bool start_array(std::size_t) { return Open(false); }
    // Depth returning to 1 means an entry at depth 2 closed. Objects nested inside an entry close
    // at a deeper level and emit nothing.
    bool end_object()
    {
        if (--m_depth == 1 && m_inEntry) {
            m_onEntry(m_entry);
            m_inEntry = false;
        }
        return true;
    }
    bool end_array()
    {
        --m_depth;
        return true;
    }

    // position is the byte offset the parser reports. Returning false stops parsing.
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&)
    {
        m_error = "not valid JSON (at byte " + std::to_string(position) + ")";
        return false;
    }

    const std::string& error() const { return m_error; }

private:
    std::optional<std::string>* FieldNamed(const std::string& name)
    {
        if (name == "channel")
            return &m_entry.channel;
        if (name == "url")
            return &m_entry.url;
        if (name == "http_referrer")
            return &m_entry.httpReferrer;
        if (name == "referrer")
            return &m_entry.referrer;
        if (name == "user_agent")
            return &m_entry.userAgent;
        return nullptr;
    }

    // A scalar at depth 0 means the whole document is no array. m_field is cleared so only the
    // value right after a key is stored.
    bool Value(std::optional<std::string> text)
    {
        if (m_depth == 0)
            return Refuse("not a list");
        if (m_field != nullptr)
            *m_field = std::move(text);
        m_field = nullptr;
        return true;
    }

    // The top level must be an array, and depth is bounded by kMaxPublicListDepth. Only objects at
    // depth 2 start an entry. An array as a field value clears m_field, so its elements are
    // ignored, as in "url": ["a"].
    bool Open(bool isObject)
    {
        m_field = nullptr;
        if (m_depth == 0 && isObject)
            return Refuse("not a list");
        if (++m_depth > kMaxPublicListDepth)
            return Refuse("nested too deep");
        if (m_depth == 2 && isObject) {
            m_entry = {};
            m_inEntry = true;
        }
        return true;
    }

    bool Refuse(std::string why)
    {
        m_error = std::move(why);
        return false;
    }

    std::function<void(ListEntry&)> m_onEntry;
    int m_depth = 0;
    bool m_inEntry = false;
    ListEntry m_entry;
    std::optional<std::string>* m_field = nullptr;
    std::string m_error;
};

// sax_parse returns false when a handler refuses or the input does not parse. When the reader
// recorded no reason, the generic message is used.
bool ReadList(std::FILE* file, const std::function<void(ListEntry&)>& onEntry, std::string& error)
{
    ListEntryReader reader(onEntry);
    const bool read = Json::sax_parse(file, &reader);
    if (!read)
        error = reader.error().empty() ? std::string("not valid JSON") : reader.error();
    return read;
}

// A header a server is sent; an unusable one is left out.
std::string UsableHeader(const std::optional<std::string>& value)
{
    return value && IsUsableHeader(*value) ? *value : std::string();
}

bool StartsWithNoCase(const std::string& text, std::string_view prefix)
{
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

}  // namespace

// An empty value is usable. Any control byte, such as a CR or LF that could split a header line,
// rejects the value, as does exceeding kMaxAlternativeHeaderBytes.
bool IsUsableHeader(const std::string& value)
{
    return value.size() <= kMaxAlternativeHeaderBytes &&
           std::none_of(value.begin(), value.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

bool IsPlayableAlternative(const std::string& address)
{
    if (address.size() > kMaxAlternativeAddressBytes)
        return false;
    const std::size_t hostStart = StartsWithNoCase(address, "http://")    ? 7
                                  : StartsWithNoCase(address, "https://") ? 8
                                                                          : 0;
    if (hostStart == 0 || hostStart == address.size() || address[hostStart] == '/')
        return false;
    return std::none_of(address.begin(), address.end(),
                        [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f; });
}

// Keeps, per wanted channel and in list order, distinct playable urls up to
// kMaxAlternativesPerChannel. http_referrer is preferred over referrer. On any parse failure
// streams is emptied.
bool ReadPublicStreams(std::FILE* file, const std::set<std::string>& wanted, PublicStreams& streams,
                       std::string& error)
{
    PublicStreams read;
    const bool whole = ReadList(
        file,
        [&](ListEntry& entry) {
            if (!entry.channel || !entry.url || !wanted.contains(*entry.channel) || !IsPlayableAlternative(*entry.url))
                return;
            std::vector<PublicStream>& alternatives = read[*entry.channel];
            const bool known = std::any_of(alternatives.begin(), alternatives.end(),
                                           [&](const PublicStream& stream) { return stream.address == *entry.url; });
            if (known || alternatives.size() >= kMaxAlternativesPerChannel)
                return;
            std::string referrer = UsableHeader(entry.httpReferrer);
            if (referrer.empty())
                referrer = UsableHeader(entry.referrer);
            alternatives.push_back({std::move(*entry.url), std::move(referrer), UsableHeader(entry.userAgent)});
        },
        error);
    streams = whole ? std::move(read) : PublicStreams();
    return whole;
}

// Any entry naming a wanted channel blocks it; no url is needed. On failure blocked is emptied.
bool ReadBlocklist(std::FILE* file, const std::set<std::string>& wanted, std::set<std::string>& blocked,
                   std::string& error)
{
    std::set<std::string> read;
    const bool whole = ReadList(
        file,
        [&](ListEntry& entry) {
            if (entry.channel && wanted.contains(*entry.channel))
                read.insert(*entry.channel);
        },
        error);
    blocked = whole ? std::move(read) : std::set<std::string>();
    return whole;
}

}  // namespace vantelo
