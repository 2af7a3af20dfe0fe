#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

// The city map records: a ground file (cells set over the ground recipe) and an object file
// (the placed city objects), both JSON with the field names below as keys, in this order. The
// city mode reads them (CityMapFile) and the map editor writes them.
class GenerateMap {
public:
    struct BlockInfoData {
        int32_t x = 0;
        int32_t y = 0;
        int32_t z = 0;
        // -1 empties the cell.
        int16_t id = -1;
        bool operator==(const BlockInfoData&) const = default;
    };
    // Applied in array order: a cell listed twice ends with its last id.
    struct MapGroundData {
        std::vector<BlockInfoData> dataMaps;
    };
    struct MapElementData {
        glm::vec3 pos{0};
        // Euler degrees, applied about z, then x, then y.
        glm::vec3 rot{0};
        // Relative to the map root.
        glm::vec3 scale{1};
        // A PrefabName member, matched ignoring case and surrounding blanks.
        std::string prefabName;
        bool operator==(const MapElementData&) const = default;
    };
    struct MapObjectData {
        std::vector<MapElementData> elements;
    };
};
