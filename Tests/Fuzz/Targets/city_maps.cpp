// The city map readers: the first byte picks the ground or the object reader. A refusal must
// say why and leave the record as it was; an accepted ground keeps every cell within reach and
// an accepted object file reads back the same after it is written out again.
#include <cstdlib>

#include "MainGame/Scripts/Utils/CityMapFile.h"
#include "Tests/Fuzz/Targets/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view text = Fuzz::Text(data + 1, size - 1);
    std::string error;
    if (data[0] & 1) {
        GenerateMap::MapGroundData ground;
        ground.dataMaps = {{7, 7, 7, 7}};
        if (!CityMapFile::ReadGround(text, ground, error)) {
            if (error.empty() || ground.dataMaps.size() != 1 || ground.dataMaps[0].id != 7) std::abort();
            return 0;
        }
        for (const auto& b : ground.dataMaps) {
            if (std::abs(b.x) > CityMapFile::kMaxCellCoordinate || std::abs(b.y) > CityMapFile::kMaxCellCoordinate ||
                std::abs(b.z) > CityMapFile::kMaxCellCoordinate) {
                std::abort();
            }
        }
        GenerateMap::MapGroundData back;
        if (!CityMapFile::ReadGround(CityMapFile::WriteGround(ground), back, error) || back.dataMaps != ground.dataMaps) {
            std::abort();
        }
        return 0;
    }
    GenerateMap::MapObjectData objects;
    std::vector<CityMapFile::BadElement> bad;
    if (!CityMapFile::ReadObjects(text, objects, bad, error)) {
        if (error.empty() || !objects.elements.empty()) std::abort();
        return 0;
    }
    GenerateMap::MapObjectData back;
    std::vector<CityMapFile::BadElement> badBack;
    if (!CityMapFile::ReadObjects(CityMapFile::WriteObjects(objects), back, badBack, error) || !badBack.empty() ||
        back.elements != objects.elements) {
        std::abort();
    }
    return 0;
}
