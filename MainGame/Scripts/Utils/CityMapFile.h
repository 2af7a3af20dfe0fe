#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "MainGame/Scripts/Utils/GenerateMap.h"

// Reads and writes the two city map files. A reader refuses a text it cannot take whole (not
// JSON, wrong shape, a number that does not fit its field) with a message and leaves the record
// it was given unchanged.
class CityMapFile {
public:
    // Files larger than this are refused unread.
    static constexpr std::size_t kMaxFileBytes = 32u * 1024 * 1024;
    // Ground cells farther than this from the origin on any axis are refused: each distinct
    // far cell would make a chunk of its own.
    static constexpr int kMaxCellCoordinate = 1024;

    // An element of the object file that could not be read; the others are still read.
    struct BadElement {
        std::size_t index = 0;
        std::string prefabName;  // as far as it could be read
        std::string message;
    };

    // False with `error` set (and `out` untouched) when the text is refused.
    static bool ReadGround(std::string_view text, GenerateMap::MapGroundData& out, std::string& error);
    // The file's shape ("elements", an array) must hold; an element that does not read is
    // listed in `bad` and left out, the rest are kept in order.
    static bool ReadObjects(std::string_view text, GenerateMap::MapObjectData& out, std::vector<BadElement>& bad,
                            std::string& error);

    static std::string WriteGround(const GenerateMap::MapGroundData& data);
    static std::string WriteObjects(const GenerateMap::MapObjectData& data);
};
