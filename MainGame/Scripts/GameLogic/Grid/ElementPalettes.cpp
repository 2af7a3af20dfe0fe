/*
 * Builds one colour list per element kind and hands the simulation pass views of them. Build takes
 * the designer's lists first, fills the gaps from BuiltIn, checks each kind against MinimumLength,
 * and last points the fields of job_ at the finished lists. Get and Job return references into
 * this object, and both the lists and the views are replaced by the next Build. A Build that fails
 * has already dropped the earlier palettes and leaves IsBuilt false.
 */
#include "MainGame/Scripts/GameLogic/Grid/ElementPalettes.h"

namespace {

using ET = ElementType;

size_t Slot(ElementType type)
{
    return static_cast<size_t>(type);
}

// Makes a printable name for error texts, even for a kind outside the enum: the value 200 has no
// name and becomes "value 200".
std::string KindName(ElementType type)
{
    const std::string_view name = ElementTypeName(type);
    return name.empty() ? "value " + std::to_string(static_cast<int32_t>(type)) : std::string(name);
}

// Turns RGB triples into a palette of fully opaque colours, since alpha is set to 255 for each
// one.
DesignerPalette Rgb(ElementType type, std::initializer_list<std::array<uint8_t, 3>> colours)
{
    DesignerPalette palette{type, {}};
    for (const auto& c : colours) {
        palette.colours.push_back(Color32{c[0], c[1], c[2], 255});
    }
    return palette;
}

} // namespace

// Made once, on the first call, and shared afterwards. It covers kinds 71 (NaCl) to 93
// (magnesium); kinds 0 to 70 have no fallback here, so Build fails unless the designer list
// supplies them. An entry must itself meet MinimumLength, because Build checks built-in palettes
// in the same way.
const std::vector<DesignerPalette>& ElementPalettes::BuiltIn()
{
    static const std::vector<DesignerPalette> palettes = {
        Rgb(ET::NaCl, {{244, 247, 252}, {228, 234, 243}, {210, 219, 232}}),
        Rgb(ET::rust, {{150, 84, 44}, {131, 68, 36}, {112, 55, 30}, {163, 97, 53}}),
        Rgb(ET::mercury, {{198, 202, 209}, {176, 181, 190}, {151, 157, 168}, {216, 221, 228}}),
        Rgb(ET::mercuryVapor, {{170, 174, 182}, {152, 156, 164}, {188, 192, 199}}),
        Rgb(ET::rot, {{94, 106, 62}, {76, 88, 50}, {112, 120, 74}, {63, 72, 44}}),
        Rgb(ET::rotSpore, {{158, 170, 108}, {140, 152, 96}, {176, 186, 126}}),
        Rgb(ET::dryIce, {{224, 240, 248}, {204, 226, 240}, {240, 250, 253}, {188, 214, 232}}),
        Rgb(ET::carbonDioxide, {{170, 190, 210}, {154, 176, 198}, {188, 204, 220}}),
        Rgb(ET::phosphorus, {{238, 232, 186}, {224, 216, 162}, {246, 242, 208}, {212, 204, 148}}),
        Rgb(ET::antimatter, {{198, 96, 240}, {154, 62, 214}, {236, 158, 255}, {120, 40, 184}}),
        Rgb(ET::quicklime, {{244, 242, 232}, {228, 226, 214}, {212, 210, 198}, {236, 234, 224}}),
        Rgb(ET::slakedLime, {{238, 238, 236}, {222, 222, 220}, {206, 206, 204}}),
        Rgb(ET::magnet, {{196, 62, 58}, {168, 48, 46}, {128, 132, 140}, {104, 108, 116}}),
        Rgb(ET::ironFilings, {{84, 88, 96}, {68, 72, 80}, {102, 106, 114}, {56, 60, 66}}),
        Rgb(ET::mushroom, {{238, 228, 206}, {220, 208, 182}, {186, 66, 54}, {154, 48, 40}}),
        Rgb(ET::sproutMushroom, {{238, 228, 206}}),
        Rgb(ET::mushroomSeed, {{146, 118, 88}, {124, 98, 72}}),
        Rgb(ET::hyacinth, {{92, 158, 78}, {70, 130, 60}, {166, 128, 220}, {132, 96, 190}}),
        Rgb(ET::sproutHyacinth, {{92, 158, 78}}),
        Rgb(ET::hyacinthSeed, {{118, 140, 82}, {96, 116, 66}}),
        Rgb(ET::uvLamp, {{150, 96, 228}, {182, 128, 250}, {210, 170, 255}, {232, 208, 255}}),
        Rgb(ET::fluorite, {{74, 68, 102}, {58, 52, 84}, {24, 152, 128}, {18, 126, 106}, {26, 214, 166},
                              {16, 186, 146}, {72, 255, 198}, {0, 255, 168}}),
        Rgb(ET::magnesium, {{208, 210, 216}, {180, 184, 192}, {255, 255, 252}, {226, 242, 255}}),
    };
    return palettes;
}

// A kind whose palette is read at fixed entries needs at least the highest such entry plus one:
// blossom entries 2 to 5 need 6 colours. Raise the number here when a rule starts to use a higher
// entry, or Build will accept lists that are too short for it.
int32_t ElementPalettes::MinimumLength(ElementType type)
{
    switch (type) {
    case ET::brick:
        return 48;
    case ET::diamond:
    case ET::metal:
        return 25;
    case ET::lotus:
        return 98; // the flower's rows 0 … 7
    case ET::fluorite:
        return 8; // the glow takes two shades of four charge levels
    case ET::sproutFlower:
        return 6; // the blossom takes entries 2 … 5
    case ET::lava:
    case ET::magnet:
    case ET::magnesium:
    case ET::mushroom:
    case ET::hyacinth:
        return 4;
    case ET::thunder:
    case ET::soil:
        return 3;
    case ET::lotusSeed:
    case ET::uvLamp:
    case ET::sproutGrass:
    case ET::sproutLiana:
    case ET::sproutLotus:
    case ET::neon:
    case ET::Nitrogen:
        return 2; // entry 1 when lit
    default:
        // One colour is the floor for the other kinds, so an empty palette is rejected and a
        // random draw has something to pick.
        return 1;
    }
}

bool ElementPalettes::Has(ElementType type) const
{
    // The range test must come first: Slot turns a negative value into a huge index, and has_
    // would be read outside its bounds.
    return IsValidElementType(static_cast<int32_t>(type)) && has_[Slot(type)];
}

const std::vector<Color32>& ElementPalettes::Get(ElementType type) const
{
    // A static empty list gives the reference something lasting to refer to when the kind has no
    // palette.
    static const std::vector<Color32> kNone;
    return Has(type) ? byKind_[Slot(type)] : kNone;
}

bool ElementPalettes::Build(const std::vector<DesignerPalette>& designer, std::string& error)
{
    // Everything is reset before the first check, so nothing of an earlier Build mixes with this
    // one. Jobs made earlier hold views of the colours released here and must not be run
    // afterwards.
    built_ = false;
    byKind_ = {};
    has_ = {};
    job_ = {};

    for (const DesignerPalette& palette : designer) {
        if (!IsValidElementType(static_cast<int32_t>(palette.elementType))) {
            error = "palette for unknown element kind " + KindName(palette.elementType);
            return false;
        }
        if (has_[Slot(palette.elementType)]) {
            error = "two palettes for element kind " + KindName(palette.elementType);
            return false;
        }
        // An empty designer list still claims its kind: the built-in palette is then not used, and
        // the length check below fails with "has 0 colours".
        has_[Slot(palette.elementType)] = true;
        byKind_[Slot(palette.elementType)] = palette.colours;
    }
    for (const DesignerPalette& palette : BuiltIn()) {
        // A designer palette replaces the built-in one as a whole; the two are not merged, even
        // when the designer's is shorter.
        if (!has_[Slot(palette.elementType)]) {
            has_[Slot(palette.elementType)] = true;
            byKind_[Slot(palette.elementType)] = palette.colours;
        }
    }
    for (int32_t value = 0; value < kElementTypeCount; ++value) {
        const auto type = static_cast<ElementType>(value);
        if (!has_[Slot(type)]) {
            error = "no palette for element kind " + KindName(type);
            return false;
        }
        const auto length = static_cast<int32_t>(byKind_[Slot(type)].size());
        // For example, a designer palette of 5 colours for fluorite stops here with "palette of
        // element kind fluorite has 5 colours; at least 8 are used".
        if (length < MinimumLength(type)) {
            error = "palette of element kind " + KindName(type) + " has " + std::to_string(length) +
                (length == 1 ? " colour" : " colours") + "; at least " + std::to_string(MinimumLength(type)) + " are used";
            return false;
        }
    }
    // The views hold raw pointers, so they are taken only once no list will change again; a later
    // assignment to a list could move its colours and leave the view dangling.
    for (const JobPalettes::Field& field : JobPalettes::Fields()) {
        const std::vector<Color32>& colours = byKind_[Slot(field.kind)];
        job_.*field.member = PaletteView{colours.data(), static_cast<int32_t>(colours.size())};
    }
    built_ = true;
    return true;
}
