/*
 * Turns tab-separated text into typed rows keyed by an integer. LoadSheet strips carriage returns,
 * splits the text into lines and lets BindColumns map each column position to a field index. Each
 * later line is then checked for width and key before a row object is created and filled cell by
 * cell. Faults are logged and cost at most the column, row or cell concerned, except that a sheet
 * without a line of names yields no rows.
 */
#include "game/core/SheetLoader.h"

#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "game/core/Common.h"

namespace knockabout {
namespace {

// Empty parts are kept, so positions stay aligned: "a\t\tb" gives "a", "" and "b", and an empty
// text gives one empty part. The parts are views into the text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, start)) {
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

// A bound column: where its cells go in the row type; -1 for a column that takes no part.
std::vector<int> BindColumns(std::string_view table, const std::vector<std::string_view>& switches,
                             const std::vector<std::string_view>& names, const BeanType& type) {
    std::vector<int> bound(names.size(), -1);
    for (std::size_t j = 0; j < names.size(); ++j) {
        // A column needs both a name and a non-empty switch cell; a switch line shorter than the
        // name line leaves the remaining columns off.
        bool takesPart = !names[j].empty() && j < switches.size() && !switches[j].empty();
        if (!takesPart) {
            if (j == 0)
                Log::Error("Table \"", table, "\" line 1: the first column is switched off; rows are still keyed by it");
            continue;
        }
        std::string property(names[j]);
        // The cast to unsigned char is needed because toupper is undefined for negative char
        // values, which non-ASCII bytes can give.
        property[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(property[0])));
        bound[j] = type.FindColumn(property);
        if (bound[j] < 0)
            Log::Error("Table \"", table, "\" line 3, column ", j + 1, " \"", names[j], "\": ", type.Name(),
                       " has no field ", property, "; the column is ignored");
    }
    return bound;
}

}  // namespace

void LoadSheet(std::string_view table, std::string_view text, const BeanType& type, BeanDictionary& rows) {
    // Lines, names and cells are all views into this string, so it must stay unchanged until the
    // last row is read. Dropping '\r' keeps Windows line ends out of each line's last cell.
    std::string cleaned;
    cleaned.reserve(text.size());
    for (char c : text)
        if (c != '\r') cleaned += c;
    std::vector<std::string_view> lines = Split(cleaned, '\n');
    if (lines.size() < 3) {
        Log::Error("Table \"", table, "\" has no line of column names (line 3); the table is empty");
        return;
    }
    std::vector<std::string_view> names = Split(lines[2], '\t');
    std::vector<int> bound = BindColumns(table, Split(lines[0], '\t'), names, type);

    for (std::size_t r = 3; r < lines.size(); ++r) {
        std::size_t line = r + 1;
        std::vector<std::string_view> cells = Split(lines[r], '\t');
        // Equal widths are what make bound[j] and names[j] valid for every cell below. A final
        // newline produces one last empty line, which is passed over silently.
        if (cells.size() != names.size()) {
            if (!lines[r].empty())
                Log::Error("Table \"", table, "\" line ", line, ": ", cells.size(), " cells where line 3 names ",
                           names.size(), " columns; the row is skipped");
            continue;
        }
        // The key comes from the first cell even if that column is switched off or matches no
        // field.
        std::optional<int> key = ParseInt(cells[0]);
        if (!key) {
            Log::Error("Table \"", table, "\" line ", line, ", column 1 \"", names[0], "\": key \"", cells[0],
                       "\" is not an int; the row is skipped");
            continue;
        }
        // The first row with a key wins; later ones are dropped before an object is created for
        // them.
        if (rows.Contains(*key)) {
            Log::Error("Table \"", table, "\" line ", line, ": key ", *key,
                       " is already used by an earlier row; the row is skipped");
            continue;
        }
        std::unique_ptr<IDataBean> bean = type.Create();
        for (std::size_t j = 0; j < cells.size(); ++j) {
            // An unbound column is skipped before SetCell can see index -1. Only a failed
            // conversion reaches the log, and the row is still added.
            if (bound[j] < 0 || type.SetCell(*bean, bound[j], cells[j])) continue;
            Log::Error("Table \"", table, "\" line ", line, ", column ", j + 1, " \"", names[j], "\": \"", cells[j],
                       "\" is not a valid ", type.ColumnKind(bound[j]), "; the cell keeps its default");
        }
        rows.Add(*key, std::move(bean));
    }
}

}  // namespace knockabout
