// SPDX-License-Identifier: GPL-3.0-or-later
// Offline builder of the address table: reads a channel catalogue (tab-separated:
// table, index, name, url, ...; one header line), enciphers every address under
// the built-in key and writes the C++ source of the 17 sub-tables. Identical
// addresses share one record. Only ciphertext of the addresses reaches the
// generated source; the channels' database ids (the source_id column, when the
// catalogue has it) go in as plain text, checked to be ids and nothing else.
//
// usage: build_address_table CATALOGUE.tsv OUTPUT.cpp FUNCTION_NAME [--full-catalogue]
//   --full-catalogue  also require every table to hold exactly its catalogue count

#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/catalogue/blowfish.h"
#include "core/catalogue/channel_code.h"

namespace {

using vantelo::kTableCount;

struct Row {
    int table;
    int index;
    std::string url;
    std::string sourceId;
};

// Ids of the public channel database: "9XJalwa.in", "BBCNews.uk@SD". Anything
// else would reach exported playlists as it stands, so it is refused here.
bool IsSourceId(const std::string& text)
{
    for (const char c : text) {
        const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                             c == '.' || c == '-' || c == '_' || c == '@';
        if (!allowed)
            return false;
    }
    return text.size() <= 128;
}

std::vector<std::string> SplitTabs(const std::string& line)
{
    std::vector<std::string> fields;
    std::string field;
    std::istringstream stream(line);
    while (std::getline(stream, field, '\t'))
        fields.push_back(field);
    return fields;
}

bool ParseInt(const std::string& text, int& value)
{
    try {
        std::size_t used = 0;
        value = std::stoi(text, &used);
        return used == text.size();
    } catch (const std::exception&) {
        return false;
    }
}

std::vector<std::uint8_t> EncipherAddress(const std::string& url)
{
    std::vector<std::uint8_t> plain(url.begin(), url.end());
    plain.push_back(0);
    while (plain.size() % 8 != 0)
        plain.push_back(0);
    vantelo::BlowfishContext context;
    vantelo::BlowfishInit(context);
    std::vector<std::uint8_t> cipher(plain.size());
    vantelo::BlowfishEncipherBuffer(context, plain.data(), plain.size(), cipher.data());

    std::vector<std::uint8_t> record;
    const auto length = static_cast<std::uint32_t>(cipher.size());
    for (int shift = 0; shift < 32; shift += 8)
        record.push_back(static_cast<std::uint8_t>(length >> shift));
    record.insert(record.end(), cipher.begin(), cipher.end());
    return record;
}

int Fail(const std::string& message)
{
    std::cerr << "build_address_table: " << message << '\n';
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4 || argc > 5)
        return Fail("usage: build_address_table CATALOGUE.tsv OUTPUT.cpp FUNCTION_NAME [--full-catalogue]");
    const std::string inputPath = argv[1];
    const std::string outputPath = argv[2];
    const std::string functionName = argv[3];
    const bool fullCatalogue = argc == 5 && std::string(argv[4]) == "--full-catalogue";

    std::ifstream input(inputPath);
    if (!input)
        return Fail("cannot read " + inputPath);

    std::vector<std::vector<std::string>> urls(kTableCount);
    std::vector<std::vector<std::string>> sourceIds(kTableCount);
    bool anySourceId = false;
    std::string line;
    int lineNumber = 0;
    while (std::getline(input, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (lineNumber == 1 || line.empty())
            continue;
        const auto fields = SplitTabs(line);
        Row row{};
        if (fields.size() < 4 || !ParseInt(fields[0], row.table) || !ParseInt(fields[1], row.index))
            return Fail(inputPath + ":" + std::to_string(lineNumber) + ": expected table, index, name, url");
        row.url = fields[3];
        row.sourceId = fields.size() > 7 ? fields[7] : std::string();
        if (!IsSourceId(row.sourceId))
            return Fail(inputPath + ":" + std::to_string(lineNumber) + ": source_id is not a channel id");
        anySourceId = anySourceId || !row.sourceId.empty();
        if (row.table < 1 || row.table > kTableCount)
            return Fail(inputPath + ":" + std::to_string(lineNumber) + ": table number out of range");
        auto& tableUrls = urls[row.table - 1];
        if (row.index != static_cast<int>(tableUrls.size()))
            return Fail(inputPath + ":" + std::to_string(lineNumber) + ": indices must count up from 0");
        if (row.url.size() + 1 > 65536)
            return Fail(inputPath + ":" + std::to_string(lineNumber) + ": address too long");
        tableUrls.push_back(row.url);
        sourceIds[row.table - 1].push_back(row.sourceId);
    }
    if (fullCatalogue) {
        for (const auto& table : vantelo::kCatalogueTables) {
            if (static_cast<int>(urls[table.number - 1].size()) != table.channelCount)
                return Fail("table " + std::to_string(table.number) + " must hold " +
                            std::to_string(table.channelCount) + " channels");
        }
    }

    std::ostringstream out;
    out << "// Generated by build_address_table from " << "the channel catalogue. Do not edit.\n"
        << "#include \"core/catalogue/address_table.h\"\n\nnamespace vantelo {\nnamespace {\n\n";
    std::map<std::string, int> recordOfUrl;
    std::vector<std::vector<int>> recordIds(kTableCount);
    for (int t = 0; t < kTableCount; ++t) {
        for (const auto& url : urls[t]) {
            auto found = recordOfUrl.find(url);
            if (found == recordOfUrl.end()) {
                const int id = static_cast<int>(recordOfUrl.size());
                found = recordOfUrl.emplace(url, id).first;
                const auto record = EncipherAddress(url);
                out << "const std::uint8_t kRecord" << id << "[] = {";
                for (std::size_t i = 0; i < record.size(); ++i)
                    out << (i % 16 == 0 ? "\n    " : " ") << static_cast<int>(record[i]) << ',';
                out << "\n};\n";
            }
            recordIds[t].push_back(found->second);
        }
    }
    for (int t = 0; t < kTableCount; ++t) {
        if (recordIds[t].empty())
            continue;
        out << "const std::uint8_t* const kSubTable" << t + 1 << "[] = {";
        for (const int id : recordIds[t])
            out << " kRecord" << id << ',';
        out << " };\n";
        if (anySourceId) {
            out << "const char* const kSourceIds" << t + 1 << "[] = {";
            for (const auto& id : sourceIds[t])
                out << " \"" << id << "\",";
            out << " };\n";
        }
    }
    out << "\n}  // namespace\n\nconst AddressTable& " << functionName << "()\n{\n"
        << "    static const AddressTable table = {{{\n";
    for (int t = 0; t < kTableCount; ++t) {
        if (recordIds[t].empty())
            out << "        {nullptr, 0},\n";
        else
            out << "        {kSubTable" << t + 1 << ", " << recordIds[t].size()
                << (anySourceId ? ", kSourceIds" + std::to_string(t + 1) : std::string()) << "},\n";
    }
    out << "    }}};\n    return table;\n}\n\n}  // namespace vantelo\n";

    // Write only when the content changes, so an unchanged catalogue rebuilds nothing.
    const std::string generated = out.str();
    std::ifstream existing(outputPath, std::ios::binary);
    std::stringstream existingContent;
    existingContent << existing.rdbuf();
    if (existing && existingContent.str() == generated)
        return 0;
    std::ofstream output(outputPath, std::ios::binary | std::ios::trunc);
    output << generated;
    if (!output)
        return Fail("cannot write " + outputPath);
    return 0;
}
