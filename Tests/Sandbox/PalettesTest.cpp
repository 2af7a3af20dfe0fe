/*
 * Checks how a list of designer palettes becomes the full set of colours per element kind. Build
 * takes the list, adds built-in colours for some kinds that are not in it, and hands out the
 * result through Get and as views for the job. It refuses lists with duplicate, missing, too short
 * or unknown palettes and says why in the error string. Scene palettes are merged with the
 * defaults first, by WithDefaultPalettes.
 */
#include <gtest/gtest.h>

#include "MainGame/Scripts/GameLogic/Grid/DesignerPalettes.h"
#include "MainGame/Scripts/GameLogic/Grid/ElementPalettes.h"

namespace {

// Gives the default list with one kind taken out. A test uses it to leave a kind missing, or to
// add its own palette for that kind, which would count as a duplicate if the default were still
// there.
std::vector<DesignerPalette> Without(ElementType type)
{
    std::vector<DesignerPalette> palettes;
    for (const DesignerPalette& p : DefaultDesignerPalettes()) {
        if (p.elementType != type) {
            palettes.push_back(p);
        }
    }
    return palettes;
}

} // namespace

TEST(ElementPalettes, DefaultsCoverEveryKindAndFillTheJobCopies)
{
    ElementPalettes palettes;
    std::string error;
    ASSERT_TRUE(palettes.Build(DefaultDesignerPalettes(), error)) << error;
    for (int32_t value = 0; value < kElementTypeCount; ++value) {
        const auto type = static_cast<ElementType>(value);
        EXPECT_GE(static_cast<int32_t>(palettes.Get(type).size()), ElementPalettes::MinimumLength(type))
            << ElementTypeName(type);
    }
    for (const JobPalettes::Field& field : JobPalettes::Fields()) {
        // The field table pairs a member pointer with an element kind, so one loop can reach all
        // the listed views.
        const PaletteView view = palettes.Job().*field.member;
        // Comparing the addresses shows that the views point into the storage of the palettes and
        // hold no colours themselves. The palettes must therefore outlive any job that uses them.
        EXPECT_EQ(view.data, palettes.Get(field.kind).data()) << field.name;
        EXPECT_EQ(view.length, static_cast<int32_t>(palettes.Get(field.kind).size())) << field.name;
    }
    // The job names some copies after their sprout kind.
    EXPECT_EQ(palettes.Job().Color32Grass.data, palettes.Get(ElementType::sproutGrass).data());
    EXPECT_EQ(palettes.Job().Color32Firework.data, palettes.Get(ElementType::fireWork).data());
    EXPECT_EQ(palettes.Job().Color32Lotus.length, 98);
}

TEST(ElementPalettes, BuiltInFillsOnlyKindsTheDesignerLeftOut)
{
    std::vector<DesignerPalette> designer = DefaultDesignerPalettes();
    // Adding rust makes no duplicate because the default list has no palette for it. NaCl stays
    // out of the list and gets its three built-in colours below.
    designer.push_back({ElementType::rust, {Color32{1, 2, 3, 255}}});
    ElementPalettes palettes;
    std::string error;
    ASSERT_TRUE(palettes.Build(designer, error)) << error;
    ASSERT_EQ(palettes.Get(ElementType::rust).size(), 1u);
    EXPECT_EQ(palettes.Get(ElementType::rust)[0], (Color32{1, 2, 3, 255}));
    EXPECT_EQ(palettes.Get(ElementType::NaCl).size(), 3u);
    EXPECT_EQ(palettes.Get(ElementType::NaCl)[0], (Color32{244, 247, 252, 255}));
}

TEST(ElementPalettes, SceneSetPalettesTakePrecedenceOverOurDefaults)
{
    const std::vector<DesignerPalette> scene = {{ElementType::water, {Color32{1, 1, 200, 255}}}};
    // The scene's water has to replace the default one in the merge. If both stayed in the list,
    // Build would fail with a duplicate.
    const std::vector<DesignerPalette> merged = WithDefaultPalettes(scene);
    ElementPalettes palettes;
    std::string error;
    ASSERT_TRUE(palettes.Build(merged, error)) << error;
    ASSERT_EQ(palettes.Get(ElementType::water).size(), 1u);
    EXPECT_EQ(palettes.Get(ElementType::water)[0], (Color32{1, 1, 200, 255}));
    EXPECT_EQ(palettes.Get(ElementType::brick).size(), 48u);
}

TEST(ElementPalettes, UnusablePalettesFailWithTheKindNamed)
{
    struct Case {
        const char* what;
        std::vector<DesignerPalette> designer;
        const char* message;
    };
    std::vector<DesignerPalette> twice = DefaultDesignerPalettes();
    twice.push_back({ElementType::water, {Color32{0, 0, 255, 255}}});
    std::vector<DesignerPalette> shortLava = Without(ElementType::lava);
    // Two colours are too few because lava indexes its palette by stage, and the stages run from 0
    // to 3.
    shortLava.push_back({ElementType::lava, {Color32{255, 0, 0, 255}, Color32{200, 0, 0, 255}}});
    std::vector<DesignerPalette> shortFluorite = Without(ElementType::fluorite);
    shortFluorite.push_back({ElementType::fluorite, std::vector<Color32>(7, Color32{120, 255, 160, 255})});
    std::vector<DesignerPalette> shortNitrogen = Without(ElementType::Nitrogen);
    shortNitrogen.push_back({ElementType::Nitrogen, {Color32{200, 210, 255, 40}}});
    std::vector<DesignerPalette> unknown = DefaultDesignerPalettes();
    // One colour is supplied, so that it is the kind and not an empty palette that makes this
    // entry fail.
    unknown.push_back({static_cast<ElementType>(120), {Color32{}}});

    const Case cases[] = {
        {"duplicate", twice, "two palettes for element kind water"},
        {"missing", Without(ElementType::water), "no palette for element kind water"},
        {"short", shortLava, "palette of element kind lava has 2 colours; at least 4 are used"},
        {"short glow", shortFluorite, "palette of element kind fluorite has 7 colours; at least 8 are used"},
        {"short lit gas", shortNitrogen, "palette of element kind Nitrogen has 1 colour; at least 2 are used"},
        {"unknown", unknown, "palette for unknown element kind value 120"},
    };
    for (const Case& c : cases) {
        // A new object for each case makes sure that IsBuilt reports on this failed Build and not
        // on an earlier one.
        ElementPalettes palettes;
        std::string error;
        EXPECT_FALSE(palettes.Build(c.designer, error)) << c.what;
        EXPECT_EQ(error, c.message) << c.what;
        EXPECT_FALSE(palettes.IsBuilt()) << c.what;
    }
}
