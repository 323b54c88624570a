// The README's pictures are what their rows in docs/pictures.tsv draw today: each is drawn again by
// scripts/pictures (the real program, a fresh store) and compared with the committed file within a small
// tolerance. Whoever changes what a picture shows draws it again with the script and commits it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/render/Texture.h"
#include "tests/integration/app/ProgramTest.h"

namespace loomline::testing {
namespace {

const fs::path kSource = LOOM_SOURCE_DIR;
constexpr const char* kTable = "docs/pictures.tsv";

// A pixel counts as changed when one channel moves by more than this (a renderer's rounding moves a few
// levels; a moved character or another screen moves far more).
constexpr int kChannelTolerance = 48;
// The share of changed pixels a picture may have (a few edge pixels of a blended particle).
constexpr double kChangedShare = 0.002;

// The picture paths of the table's rows, in their order.
std::vector<std::string> TablePictures() {
    std::vector<std::string> pictures;
    std::ifstream in(kSource / kTable);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        pictures.push_back(line.substr(0, line.find('\t')));
    }
    return pictures;
}

// The test's name: the picture's file name with what is not a letter or digit as '_' (screen_menu).
std::string PictureName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = fs::path(info.param).stem().string();
    std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

std::string RedrawHint(const std::string& picture) {
    return fmt::format("if the change is meant, draw it again with `scripts/pictures {}` and commit the picture", picture);
}

class CommittedPicture : public ProgramTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(CommittedPicture, IsWhatItsRowDraws) {
    const std::string& picture = GetParam();
    const Outcome drawn = RunCommand(fmt::format("cd '{}' && LOOMLINE='{}' scripts/pictures --into '{}' '{}'", kSource.string(),
                                                 LOOM_EXE, dir.string(), picture));
    ASSERT_EQ(drawn.status, 0) << drawn.out;
    std::string error;
    const auto committed = loom::Texture::LoadFromFile((kSource / picture).string(), error);
    ASSERT_TRUE(committed) << picture << ": " << error << "; " << RedrawHint(picture);
    const auto today = loom::Texture::LoadFromFile((dir / fs::path(picture).filename()).string(), error);
    ASSERT_TRUE(today) << error;
    ASSERT_EQ(committed->width(), today->width()) << picture << ": " << RedrawHint(picture);
    ASSERT_EQ(committed->height(), today->height()) << picture << ": " << RedrawHint(picture);

    const auto& a = committed->pixels();
    const auto& b = today->pixels();
    std::size_t changed = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const int d = std::max({std::abs(a[i].r - b[i].r), std::abs(a[i].g - b[i].g), std::abs(a[i].b - b[i].b),
                                std::abs(a[i].a - b[i].a)});
        changed += d > kChannelTolerance;
    }
    EXPECT_LE(static_cast<double>(changed), kChangedShare * static_cast<double>(a.size()))
        << picture << " differs from what its row in " << kTable << " draws (" << changed << " of " << a.size()
        << " pixels changed); " << RedrawHint(picture);
}

INSTANTIATE_TEST_SUITE_P(Docs, CommittedPicture, ::testing::ValuesIn(TablePictures()), PictureName);

// Every picture in docs/ has its row, and every row's picture is committed (the window captures under
// docs/speed/ are measurements, not drawn by a row).
TEST(PictureTable, EveryPictureInDocsHasARowAndEveryRowAPicture) {
    const std::vector<std::string> rows = TablePictures();
    ASSERT_FALSE(rows.empty()) << kTable;
    const std::set<std::string> listed(rows.begin(), rows.end());
    for (const auto& entry : fs::directory_iterator(kSource / "docs")) {
        const std::string picture = "docs/" + entry.path().filename().string();
        if (entry.path().extension() != ".png") continue;
        EXPECT_TRUE(listed.count(picture)) << picture << " has no row in " << kTable << " (a picture path, a TAB, the arguments)";
    }
    for (const std::string& picture : rows)
        EXPECT_TRUE(fs::exists(kSource / picture)) << picture << ": row in " << kTable << " but no picture; run `scripts/pictures " << picture << "`";
}

}  // namespace
}  // namespace loomline::testing
