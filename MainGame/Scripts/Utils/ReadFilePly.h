#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Scene/Behaviour.h"

// Reads the coloured point list of an ASCII PLY text: one point per line after the header.
class ReadFilePly : public Engine::Behaviour {
public:
    // One point: its position and its 8-bit colour.
    struct ModelPlyCube {
        float x = 0, y = 0, z = 0;
        uint8_t red = 0, green = 0, blue = 0;
        bool operator==(const ModelPlyCube&) const = default;
    };
    // The points read, or none and the reason (naming the line, counted from 1).
    struct ParseResult {
        std::vector<ModelPlyCube> points;
        std::string error;
        bool ok() const { return error.empty(); }
    };

    // The points of the text resource at `path`; a missing resource or a bad line is logged as
    // an error and gives no points.
    static std::vector<ModelPlyCube> ParsePlyFile(const std::string& path);
    // The reading rules on a text: lines end at a line feed (a CR before it is dropped, the last
    // line needs none). Points start after the "end_header" line, or after the first eleven
    // lines when there is none. From line index 21 on, a line of 4 fields or fewer ends the
    // points. A point line is "z x y red green blue [more...]", fields split at single blanks.
    static ParseResult ParsePlyText(std::string_view text);

    // The resource read at start and dropped: a check that the sample model loads.
    static constexpr const char* kSampleResource = "plymeshtest";

protected:
    void Start() override;
};
