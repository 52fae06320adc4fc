// A level scene takes its look from the style the catalogue names for its pack.
#include "app/art/Scenery.hpp"
#include "content/WorldType.hpp"
#include "level/LevelPlayFixture.hpp"
#include "support/TestPaths.hpp"

namespace {

struct StyleCase {
  const char* name;
  int pack;
  WorldType style;
};

class LevelStyle : public LevelPlayFixture, public ::testing::WithParamInterface<StyleCase> {};

// The play fixture's catalogue says pack_1 and pack_2 in list order; each case names another
// style for one pack, as an author may, so a style taken from the list order would show.
TEST_P(LevelStyle, FollowsTheCatalogueNotThePacksPlace) {
  const StyleCase& c = GetParam();
  std::vector<std::string> problems;
  content = ContentLoader::Load(FixturesDir() + "/play", problems);
  ASSERT_TRUE(content) << (problems.empty() ? "" : problems.front());
  content->worldTypes[static_cast<size_t>(c.pack)] = c.style;
  StartScene(*content, c.pack, [&c](engine::SaveFile& save) {
    save.SaveInt("DataCurrentWorld", c.pack);
    save.SaveInt("DataCurrentLevel", 0);
    save.SaveBool("DataTutorialDone", true);
  });

  EXPECT_EQ(lm().WorldType, c.style);
  engine::Color sky = engine::Camera::main(*engine)->backgroundColor;
  EXPECT_EQ(sky, ThemeSkyColor(WorldTypeName(c.style)));
}

INSTANTIATE_TEST_SUITE_P(Catalogue, LevelStyle,
                         ::testing::Values(StyleCase{"FirstPackAsTheThird", 0, WorldType::pack_3},
                                           StyleCase{"SecondPackAsTheFourth", 1, WorldType::pack_4},
                                           StyleCase{"SecondPackAsTheFirst", 1, WorldType::pack_1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
