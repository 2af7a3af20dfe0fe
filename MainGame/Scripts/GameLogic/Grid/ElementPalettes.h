#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "MainGame/Scripts/GameLogic/Grid/Color32.h"
#include "MainGame/Scripts/GameLogic/Grid/ElementType.h"
#include "MainGame/Scripts/GameLogic/Grid/JobPalettes.h"

// A designer-set palette of one kind (one colour per sprite of the scene's list).
struct DesignerPalette {
    ElementType elementType;
    std::vector<Color32> colours;
};

// The palette of every kind and the copies the pass draws from.
class ElementPalettes {
public:
    ElementPalettes() = default;
    // The job copies point into this object's own arrays.
    ElementPalettes(const ElementPalettes&) = delete;
    ElementPalettes& operator=(const ElementPalettes&) = delete;

    // Designer palettes in list order, then the built-in palette of each kind they leave out.
    // Fails with a message naming the kind when two designer palettes share a kind, when a kind
    // has no palette, or when a palette is shorter than the entries the rules and tools use.
    bool Build(const std::vector<DesignerPalette>& designer, std::string& error);

    bool IsBuilt() const { return built_; }
    bool Has(ElementType type) const;
    // The palette of a kind (empty when it has none).
    const std::vector<Color32>& Get(ElementType type) const;
    const JobPalettes& Job() const { return job_; }

    // How many entries the rules and tools index in a kind's palette.
    static int32_t MinimumLength(ElementType type);
    // The built-in palettes, in the order they are added.
    static const std::vector<DesignerPalette>& BuiltIn();

private:
    std::array<std::vector<Color32>, kElementTypeCount> byKind_{};
    std::array<bool, kElementTypeCount> has_{};
    JobPalettes job_{};
    bool built_ = false;
};
