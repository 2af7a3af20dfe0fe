/*
 * Builds fallback colour palettes for element kinds and merges them into a scene's own set. Most
 * kinds come from a row of base colour, count and brightness step that is expanded into shades;
 * the kinds whose entries stand for stages or parts, or form a pattern, are written out one by
 * one. The whole set is built on first use and then shared read-only, and the merge copies from
 * it, so callers can change their merged list freely. Kinds 71 … 93 get no palette here, so the
 * merge adds none for them.
 */
#include "MainGame/Scripts/GameLogic/Grid/DesignerPalettes.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

using ET = ElementType;

// Recipe for one kind's palette. With a count of 4 the steps are 0, -1, +1 and -2 times the
// spread, so an even count reaches one step further down than up.
struct Shade {
    ElementType kind;
    std::array<uint8_t, 3> base;
    int count;
    int spread; // brightness steps between neighbouring entries
};

// Clamps before narrowing, because a plain cast would wrap: 264 would become 8 and turn a bright
// red nearly black, where the clamp gives 255.
uint8_t Channel(int value)
{
    return static_cast<uint8_t>(std::clamp(value, 0, 255));
}

// Entries alternate lighter and darker around the base, so that a drawn colour gives grain.
void AddShades(DesignerPalette& palette, const std::array<uint8_t, 3>& base, int count, int spread)
{
    for (int j = 0; j < count; ++j) {
        // Integer division pairs the entries: j = 0 gives 0, so the base colour itself is entry 0,
        // then j = 1 and 2 give -spread and +spread, j = 3 and 4 twice that. Fire (red 250, spread
        // 14) gets reds 250, 236, 255, 222, 255, the two lighter ones being clamped.
        const int step = (j % 2 == 0 ? 1 : -1) * ((j + 1) / 2) * spread;
        palette.colours.push_back(
            Color32{Channel(base[0] + step), Channel(base[1] + step), Channel(base[2] + step), 255});
    }
}

// Appends the colours as given, opaque and in list order; a colour's place in the list becomes its
// index in the palette.
void AddColours(DesignerPalette& palette, std::initializer_list<std::array<uint8_t, 3>> colours)
{
    for (const auto& c : colours) {
        palette.colours.push_back(Color32{c[0], c[1], c[2], 255});
    }
}

// The lotus flower, row by row (widths 5, 9, 13, 15, 17, 17, 11, 11): pink at the tips of each
// row fading to white at its centre, deeper towards the base.
void AddLotusFlower(DesignerPalette& palette)
{
    // The widths add up to 98 entries, stored row after row without separators, so a change of
    // width shifts the index of every later row.
    constexpr std::array<int, 8> kWidths = {5, 9, 13, 15, 17, 17, 11, 11};
    for (size_t row = 0; row < kWidths.size(); ++row) {
        const int width = kWidths[row];
        for (int k = 0; k < width; ++k) {
            // Each width is odd, so width / 2 is the single middle entry and the row is symmetric
            // about it.
            const int fromCentre = std::abs(k - width / 2);
            // Runs from 40 at the centre of the first row to 166 at the ends of the sixth (40 + 12
            // * 8 + 6 * 5). Green loses the full amount, blue half and red a sixth: 40 gives (249,
            // 196, 224) and 166 gives (228, 70, 161), so no channel reaches the clamp.
            const int pink = 40 + 12 * fromCentre + 6 * static_cast<int>(row);
            palette.colours.push_back(Color32{Channel(255 - pink / 6), Channel(236 - pink), Channel(244 - pink / 2), 255});
        }
    }
}

std::vector<DesignerPalette> Make()
{
    // The array size must follow the number of rows. Too many rows do not compile, but too few
    // leave zeroed ones at the end, each of which would add an empty palette for kind 0.
    const std::array<Shade, 58> shades = {{
        {ET::air, {18, 20, 28}, 4, 2},
        {ET::water, {52, 118, 214}, 4, 8},
        {ET::fire, {250, 120, 30}, 5, 14},
        {ET::vapor, {196, 206, 222}, 3, 8},
        {ET::diamond, {168, 236, 248}, 25, 3},
        {ET::wood, {122, 82, 48}, 4, 8},
        {ET::ash, {150, 148, 144}, 4, 8},
        {ET::acid, {120, 230, 60}, 3, 10},
        {ET::sand, {222, 196, 128}, 5, 7},
        {ET::ice, {178, 222, 246}, 3, 8},
        {ET::snow, {244, 248, 252}, 3, 5},
        {ET::spark, {255, 214, 90}, 3, 12},
        {ET::gunpowder, {70, 70, 74}, 4, 8},
        {ET::petrol, {176, 120, 46}, 3, 8},
        {ET::methane, {150, 190, 150}, 3, 6},
        {ET::grassSeed, {146, 122, 66}, 3, 8},
        {ET::flowerSeed, {134, 104, 70}, 3, 8},
        {ET::treeWood, {104, 70, 40}, 4, 8},
        {ET::petal, {236, 116, 168}, 3, 10},
        {ET::acidGas, {170, 220, 120}, 3, 8},
        {ET::blackHole, {8, 4, 14}, 2, 3},
        {ET::pumpThunder, {232, 226, 120}, 1, 0},
        {ET::thunderPoint, {255, 255, 220}, 1, 0},
        {ET::metal, {150, 156, 166}, 25, 3},
        {ET::pumpWater, {40, 80, 170}, 1, 0},
        {ET::pumpFire, {190, 70, 20}, 1, 0},
        {ET::pumpAcid, {80, 170, 40}, 1, 0},
        {ET::pumpSand, {180, 150, 90}, 1, 0},
        {ET::pumpSnow, {200, 214, 230}, 1, 0},
        {ET::pumpGunpowder, {50, 50, 56}, 1, 0},
        {ET::pumpPetrol, {140, 92, 34}, 1, 0},
        {ET::pumpMethane, {110, 150, 110}, 1, 0},
        {ET::pumpSoil, {100, 70, 44}, 1, 0},
        {ET::pumpLava, {200, 60, 20}, 1, 0},
        {ET::fireworkPowder, {200, 60, 120}, 4, 10},
        {ET::pumpFireworkPowder, {150, 40, 90}, 1, 0},
        {ET::candleWick, {236, 226, 200}, 3, 6},
        {ET::ant, {40, 26, 20}, 2, 6},
        {ET::pumpNeon, {200, 40, 90}, 1, 0},
        {ET::tnt, {200, 40, 36}, 3, 8},
        {ET::lianaSeed, {110, 120, 60}, 3, 8},
        {ET::Sodium, {214, 214, 200}, 3, 6},
        {ET::NaOH, {220, 226, 236}, 3, 6},
        {ET::fish, {240, 150, 40}, 2, 10},
        {ET::butterfly, {90, 120, 250}, 3, 20},
        {ET::lotusSeed, {100, 84, 56}, 2, 10},
        {ET::bomb, {60, 60, 64}, 2, 6},
        {ET::meteor, {110, 80, 60}, 2, 8},
        {ET::nuclearBomb, {90, 110, 60}, 2, 8},
        {ET::simpleColor, {255, 255, 255}, 1, 0},
        {ET::coal, {40, 38, 38}, 4, 6},
        {ET::grenade, {70, 90, 50}, 2, 8},
        {ET::liquidNitrogen, {200, 230, 250}, 3, 6},
        {ET::Nitrogen, {210, 220, 240}, 3, 6},
        {ET::freezeSolid, {190, 226, 250}, 3, 6},
        {ET::glass, {200, 226, 230}, 3, 6},
        {ET::meltingGlass, {250, 160, 80}, 3, 10},
        {ET::pumpFlame, {60, 110, 220}, 1, 0},
    }};

    std::vector<DesignerPalette> palettes;
    for (const Shade& shade : shades) {
        DesignerPalette palette{shade.kind, {}};
        // A count of 1 with spread 0, as the pumps have, yields just the base colour.
        AddShades(palette, shade.base, shade.count, shade.spread);
        palettes.push_back(std::move(palette));
    }

    DesignerPalette brick{ET::brick, {}};
    // Mortar every eighth entry, so that the tools' brick pattern shows joints.
    for (int j = 0; j < 48; ++j) {
        // True for j = 7, 15, … 47, which makes 6 mortar entries among the 48.
        if (j % 8 == 7) {
            AddColours(brick, {{196, 188, 176}});
        } else {
            // The red channel cycles through 168, 160 and 152. The cycle of 3 does not divide the
            // mortar's 8, so the shades fall differently in each run of seven bricks.
            brick.colours.push_back(Color32{Channel(168 - (j % 3) * 8), 72, 52, 255});
        }
    }
    palettes.push_back(std::move(brick));

    DesignerPalette soil{ET::soil, {}};
    AddColours(soil, {{120, 84, 52}, {96, 66, 40}, {72, 48, 30}, {128, 90, 58}}); // dry, damp, wet
    palettes.push_back(std::move(soil));

    DesignerPalette sproutGrass{ET::sproutGrass, {}};
    AddColours(sproutGrass, {{150, 220, 90}, {70, 160, 50}}); // sprout, stem
    palettes.push_back(std::move(sproutGrass));

    DesignerPalette sproutFlower{ET::sproutFlower, {}};
    // The first two entries repeat the sprout and stem greens of sproutGrass; four flower colours
    // follow from index 2.
    AddColours(sproutFlower, {{150, 220, 90}, {70, 160, 50}, {240, 80, 110}, {250, 200, 60},
                                 {180, 110, 240}, {250, 250, 250}});
    palettes.push_back(std::move(sproutFlower));

    DesignerPalette lava{ET::lava, {}};
    AddColours(lava, {{255, 120, 20}, {230, 80, 16}, {190, 52, 14}, {110, 40, 26}}); // by cooling stage
    palettes.push_back(std::move(lava));

    DesignerPalette thunder{ET::thunder, {}};
    AddColours(thunder, {{255, 255, 240}, {250, 240, 150}, {170, 190, 255}});
    palettes.push_back(std::move(thunder));

    DesignerPalette neon{ET::neon, {}};
    AddColours(neon, {{120, 50, 70}, {255, 60, 140}}); // unlit, lit
    palettes.push_back(std::move(neon));

    DesignerPalette sproutLiana{ET::sproutLiana, {}};
    AddColours(sproutLiana, {{120, 200, 80}, {60, 120, 40}});
    palettes.push_back(std::move(sproutLiana));

    DesignerPalette sproutLotus{ET::sproutLotus, {}};
    AddColours(sproutLotus, {{140, 210, 110}, {70, 140, 60}});
    palettes.push_back(std::move(sproutLotus));

    DesignerPalette lotus{ET::lotus, {}};
    AddLotusFlower(lotus);
    palettes.push_back(std::move(lotus));

    DesignerPalette lotusLeaf{ET::lotusLeaf, {}};
    AddColours(lotusLeaf, {{60, 150, 70}, {50, 130, 60}});
    palettes.push_back(std::move(lotusLeaf));

    DesignerPalette fireWork{ET::fireWork, {}};
    AddColours(fireWork, {{255, 90, 90}, {255, 220, 80}, {120, 255, 120}, {110, 160, 255}, {240, 120, 255}});
    palettes.push_back(std::move(fireWork));

    DesignerPalette flame{ET::flame, {}};
    AddColours(flame, {{120, 170, 255}, {90, 140, 250}, {170, 210, 255}});
    palettes.push_back(std::move(flame));
    return palettes;
}

} // namespace

const std::vector<DesignerPalette>& DefaultDesignerPalettes()
{
    // Initialised once, on the first call, and C++ makes that safe against concurrent first calls.
    // The returned reference stays valid until the program's static objects are destroyed.
    static const std::vector<DesignerPalette> palettes = Make();
    return palettes;
}

std::vector<DesignerPalette> WithDefaultPalettes(const std::vector<DesignerPalette>& sceneSet)
{
    // Starts from a copy, so the scene's palettes keep their positions and any duplicates among
    // them pass through.
    std::vector<DesignerPalette> palettes = sceneSet;
    for (const DesignerPalette& fallback : DefaultDesignerPalettes()) {
        // Matching is by kind alone. One scene palette of a kind, even a short or empty one,
        // suppresses the whole default for it; entries are not mixed. A scene with just water
        // yields water first and then the other 70 defaults.
        const bool covered = std::any_of(sceneSet.begin(), sceneSet.end(),
            [&](const DesignerPalette& p) { return p.elementType == fallback.elementType; });
        if (!covered) {
            palettes.push_back(fallback);
        }
    }
    return palettes;
}
