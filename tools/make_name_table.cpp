// Writes the fighter name table (assets/Resources/Player_Name_Data.tsv, or the path given) from
// made-up syllables. The seed is fixed, so running it again writes the same table.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kNames = 789;
constexpr std::uint32_t kSeed = 20240305;

// Syllables chosen to sound like playground nicknames rather than anyone's given name.
const std::vector<std::string> kHeads = {"Bor", "Zan", "Gru", "Kip", "Mok", "Tuk", "Fen", "Pib", "Rog", "Wub", "Dax",
                                         "Quo", "Sna", "Vel", "Hob", "Nix", "Bub", "Cro", "Fiz", "Gob", "Lum", "Ork",
                                         "Pog", "Rux", "Sko", "Tib", "Yaz", "Zep", "Kwa", "Blo", "Dru", "Flu"};
const std::vector<std::string> kMiddles = {"bo", "vik", "lo", "zu", "pek", "dle", "rix", "nok", "gus", "bi", "mo",
                                           "wump", "ka", "ster", "pa", "zo", "dor", "nu", "fle", "boo", "zzy", "tok"};
const std::vector<std::string> kTails = {"", "", "", "s", "o", "ix", "er", "y"};

std::string Pick(const std::vector<std::string>& list, std::mt19937& random) {
    return list[random() % list.size()];  // raw output, so every platform draws the same names
}

}  // namespace

int main(int argc, char** argv) {
    std::string out = argc > 1 ? argv[1] : std::string(KNOCKABOUT_SOURCE_ASSETS) + "/Resources/Player_Name_Data.tsv";
    std::mt19937 random(kSeed);
    std::set<std::string> used;
    std::vector<std::string> names;
    while (static_cast<int>(names.size()) < kNames) {
        std::string name = Pick(kHeads, random) + Pick(kMiddles, random) + Pick(kTails, random);
        if (used.insert(name).second) names.push_back(name);
    }

    std::ofstream file(out, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "cannot write %s\n", out.c_str());
        return 1;
    }
    file << "1\t1\nint: name id\tstring: fighter name\nid\tname\n";
    for (int i = 0; i < kNames; ++i) file << i + 1 << '\t' << names[i] << '\n';
    std::printf("%d names written to %s\n", kNames, out.c_str());
    return file ? 0 : 1;
}
