/*
 * Turns a board model into compact JSON text and back. Writing runs the same emit templates twice,
 * first through a sink that adds up lengths and then through one that stores characters, so the
 * string is sized once and parts of the tile list can be filled independently. Reading is a single
 * forward pass by Reader, whose methods share one cursor, return false on the first error and
 * leave its message and byte position in the caller's error string. Keys may come in any order and
 * unknown ones are skipped, but the writer's own key order takes a faster path.
 */
#include "MainGame/Scripts/GameLogic/Grid/BoardSaveFormat.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// ---- writing ----

constexpr std::string_view kHeadWidth = "{\"width\":";
constexpr std::string_view kHeadHeight = ",\"height\":";
constexpr std::string_view kHeadTiles = ",\"tiles\":[";
constexpr std::string_view kTail = "]}";

// Gives the number of characters of the value in decimal, minus sign included: -42 starts at 2,
// one division leaves 4, and the result is 3. WriteSink::Int relies on this to place its last
// digit.
size_t DecimalLength(int32_t value)
{
    // Negating in unsigned arithmetic also covers the lowest int32_t, whose magnitude 2147483648
    // has no positive int32_t.
    uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    size_t length = value < 0 ? 2 : 1;
    while (magnitude >= 10) {
        magnitude /= 10;
        ++length;
    }
    return length;
}

// Measures the text first (so the string is allocated once, at its size) and then writes it.
struct CountSink {
    size_t size = 0;
    void Lit(std::string_view text) { size += text.size(); }
    void Int(int32_t value) { size += DecimalLength(value); }
    void Bool(bool value) { size += value ? 4 : 5; }
};

// Stores text at p and moves p on. It has no end pointer, so the room must have been measured
// beforehand by a CountSink given the same calls.
struct WriteSink {
    char* p;
    void Lit(std::string_view text)
    {
        std::memcpy(p, text.data(), text.size());
        p += text.size();
    }
    void Int(int32_t value)
    {
        const size_t length = DecimalLength(value);
        uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
        if (value < 0) {
            *p = '-';
        }
        // Digits come out lowest first, so they are stored backwards from the end of the number.
        // For -42 with length 3, '2' goes to p[2] and '4' to p[1], and the sign already stands at
        // p[0].
        char* digit = p + length;
        do {
            *--digit = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        p += length;
    }
    void Bool(bool value) { Lit(value ? std::string_view("true") : std::string_view("false")); }
};

// One template serves both sinks, so the measured and the written text cannot drift apart. A new
// field needs an entry here, in Field, in both name tables and in ReadField, at the same place in
// the order.
template <class Sink>
void EmitTile(Sink& sink, const BaseElement& e)
{
    sink.Lit("{\"x\":");
    sink.Int(e.x);
    sink.Lit(",\"y\":");
    sink.Int(e.y);
    sink.Lit(",\"elementType\":");
    // Kinds are saved by number, so renumbering ElementType would change what existing files mean.
    sink.Int(static_cast<int32_t>(e.elementType));
    sink.Lit(",\"substanceState\":");
    sink.Int(static_cast<int32_t>(e.substanceState));
    sink.Lit(",\"color\":{\"r\":");
    sink.Int(e.color.r);
    sink.Lit(",\"g\":");
    sink.Int(e.color.g);
    sink.Lit(",\"b\":");
    sink.Int(e.color.b);
    sink.Lit(",\"a\":");
    sink.Int(e.color.a);
    sink.Lit("},\"density\":");
    sink.Int(e.density);
    sink.Lit(",\"temperature\":");
    sink.Int(e.temperature);
    sink.Lit(",\"thermalConductivity\":");
    sink.Int(e.thermalConductivity);
    sink.Lit(",\"rdSeed\":");
    sink.Int(e.rdSeed);
    sink.Lit(",\"para0\":");
    sink.Int(e.para0);
    sink.Lit(",\"para1\":");
    sink.Int(e.para1);
    sink.Lit(",\"para2\":");
    sink.Int(e.para2);
    sink.Lit(",\"para3\":");
    sink.Int(e.para3);
    sink.Lit(",\"para4\":");
    sink.Int(e.para4);
    sink.Lit(",\"para5\":");
    sink.Int(e.para5);
    sink.Lit(",\"para6\":");
    sink.Int(e.para6);
    sink.Lit(",\"para7\":");
    sink.Int(e.para7);
    sink.Lit(",\"para8\":");
    sink.Int(e.para8);
    sink.Lit(",\"paraConductivity\":");
    sink.Int(e.paraConductivity);
    sink.Lit(",\"isCanCorrode\":");
    sink.Bool(e.isCanCorrode);
    sink.Lit(",\"isFire\":");
    sink.Bool(e.isFire);
    sink.Lit("}");
}

// Tiles [begin, end) of the model, each after a comma but the very first.
template <class Sink>
void EmitTiles(Sink& sink, const ModelMatrixTile& model, size_t begin, size_t end)
{
    for (size_t i = begin; i < end; ++i) {
        // i counts over the whole model, so a part that begins at tile 5 starts with its own comma
        // and the parts can be laid side by side with nothing between them.
        if (i != 0) {
            sink.Lit(",");
        }
        EmitTile(sink, model.tiles[i]);
    }
}

template <class Sink>
void EmitHead(Sink& sink, const ModelMatrixTile& model)
{
    sink.Lit(kHeadWidth);
    sink.Int(model.width);
    sink.Lit(kHeadHeight);
    sink.Int(model.height);
    sink.Lit(kHeadTiles);
}

// ---- reading ----

enum class Field : uint8_t {
    // The numeric value of each name is also its index in kFieldNames and kQuotedFieldNames, and
    // unknown, at 21, is one past their last index.
    x, y, elementType, substanceState, color, density, temperature, thermalConductivity, rdSeed,
    para0, para1, para2, para3, para4, para5, para6, para7, para8, paraConductivity,
    isCanCorrode, isFire, unknown,
};

constexpr std::array<std::string_view, 21> kFieldNames = {
    "x", "y", "elementType", "substanceState", "color", "density", "temperature",
    "thermalConductivity", "rdSeed", "para0", "para1", "para2", "para3", "para4", "para5",
    "para6", "para7", "para8", "paraConductivity", "isCanCorrode", "isFire",
};

// Each key as the writer puts it, quoted and followed by its colon.
constexpr std::array<std::string_view, 21> kQuotedFieldNames = {
    "\"x\":", "\"y\":", "\"elementType\":", "\"substanceState\":", "\"color\":", "\"density\":",
    "\"temperature\":", "\"thermalConductivity\":", "\"rdSeed\":", "\"para0\":", "\"para1\":",
    "\"para2\":", "\"para3\":", "\"para4\":", "\"para5\":", "\"para6\":", "\"para7\":",
    "\"para8\":", "\"paraConductivity\":", "\"isCanCorrode\":", "\"isFire\":",
};

// The expected index is only a guess that saves the search: a key out of place, or an index past
// the table, falls through to a scan by name.
Field FindField(std::string_view key, size_t expected)
{
    // Files this game wrote hold the keys in declaration order: try the next one first.
    if (expected < kFieldNames.size() && kFieldNames[expected] == key) {
        return static_cast<Field>(expected);
    }
    for (size_t i = 0; i < kFieldNames.size(); ++i) {
        if (kFieldNames[i] == key) {
            return static_cast<Field>(i);
        }
    }
    return Field::unknown;
}

constexpr int kMaxSkipDepth = 64;

// A tile of one-digit values and true flags, with its comma.
size_t ShortestTileText()
{
    // Measured on the first call through EmitTile itself, so it follows any change of the fields,
    // and kept for later calls. The flags are set because "true" is one character shorter than
    // "false".
    static const size_t size = [] {
        BaseElement e{};
        e.isCanCorrode = true;
        e.isFire = true;
        CountSink count;
        EmitTile(count, e);
        return count.size + 1;
    }();
    return size;
}

// Points into the text and refers to the caller's error string, so both must outlive it. The
// cursor p_ moves forward, except that it is set back to a rejected number so that the message
// points there.
class Reader {
public:
    Reader(std::string_view text, std::string& error)
        : begin_(text.data()), p_(text.data()), end_(text.data() + text.size()), error_(error)
    {
    }

    bool ParseDocument(ModelMatrixTile& out)
    {
        // The model is reset first, so that a key absent from the text leaves 0 or an empty list
        // and not a value from an earlier use.
        out.width = 0;
        out.height = 0;
        out.tiles.clear();
        // Steps over a UTF-8 byte order mark. begin_ stays put, so reported byte positions still
        // count these three bytes.
        if (end_ - p_ >= 3 && std::memcmp(p_, "\xEF\xBB\xBF", 3) == 0) {
            p_ += 3;
        }
        SkipSpace();
        if (!Expect('{')) {
            return false;
        }
        if (!ObjectMembers([&](std::string_view key) {
                if (key == "width") {
                    return ReadInt(out.width);
                }
                if (key == "height") {
                    return ReadInt(out.height);
                }
                if (key == "tiles") {
                    return ReadTiles(out);
                }
                return SkipValue(0);
            })) {
            return false;
        }
        SkipSpace();
        if (p_ != end_) {
            return Fail("text after the end of the board");
        }
        return true;
    }

private:
    // Returns false in every case, so a caller can report and leave in one statement. Callers pass
    // the false straight up, so the first message is the one that stays.
    bool Fail(std::string_view what)
    {
        error_ = std::string(what) + " at byte " + std::to_string(p_ - begin_);
        return false;
    }

    void SkipSpace()
    {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) {
            ++p_;
        }
    }

    bool Expect(char c)
    {
        SkipSpace();
        if (p_ == end_ || *p_ != c) {
            return Fail(p_ == end_ ? "unexpected end of text" : std::string("expected '") + c + "'");
        }
        ++p_;
        return true;
    }

    // Takes "null" when it comes next, and otherwise leaves the cursor on the first character that
    // is not white space; ReadInt and ReadBool count on that skipping. A longer word such as
    // "nullx" passes here, but AfterItem then refuses the x.
    bool PeekNull()
    {
        SkipSpace();
        if (end_ - p_ >= 4 && std::memcmp(p_, "null", 4) == 0) {
            p_ += 4;
            return true;
        }
        return false;
    }

    // After a member or an element: ',' means another follows, `close` ends the list.
    bool AfterItem(char close, bool& more)
    {
        SkipSpace();
        if (p_ == end_) {
            return Fail("unexpected end of text");
        }
        if (*p_ == ',') {
            ++p_;
            more = true;
            return true;
        }
        if (*p_ == close) {
            ++p_;
            more = false;
            return true;
        }
        return Fail(close == '}' ? "expected ',' or '}'" : "expected ',' or ']'");
    }

    // The members of an object whose '{' has been read; `member(key)` reads each value.
    template <class F>
    bool ObjectMembers(F&& member)
    {
        SkipSpace();
        if (p_ != end_ && *p_ == '}') {
            ++p_;
            return true;
        }
        while (true) {
            std::string_view key;
            if (!ReadString(key) || !Expect(':') || !member(key)) {
                return false;
            }
            bool more = false;
            if (!AfterItem('}', more)) {
                return false;
            }
            if (!more) {
                return true;
            }
        }
    }

    // A string; keys with escapes are decoded into scratch storage.
    bool ReadString(std::string_view& out)
    {
        SkipSpace();
        if (p_ == end_ || *p_ != '"') {
            return Fail(p_ == end_ ? "unexpected end of text" : "expected a string");
        }
        const char* start = ++p_;
        while (p_ != end_ && *p_ != '"' && *p_ != '\\') {
            if (static_cast<unsigned char>(*p_) < 0x20) {
                return Fail("control character in a string");
            }
            ++p_;
        }
        if (p_ != end_ && *p_ == '"') {
            out = std::string_view(start, static_cast<size_t>(p_ - start));
            ++p_;
            return true;
        }
        // Reached at a backslash or at the end of the text. What was read so far is kept and the
        // rest is decoded one character at a time. The returned view lasts only until the next
        // string with an escape, so a key must be used before its value is read.
        scratch_.assign(start, p_);
        while (p_ != end_ && *p_ != '"') {
            const char c = *p_++;
            if (static_cast<unsigned char>(c) < 0x20) {
                return Fail("control character in a string");
            }
            if (c != '\\') {
                scratch_.push_back(c);
                continue;
            }
            if (p_ == end_) {
                break;
            }
            const char e = *p_++;
            switch (e) {
            case '"': case '\\': case '/': scratch_.push_back(e); break;
            case 'b': scratch_.push_back('\b'); break;
            case 'f': scratch_.push_back('\f'); break;
            case 'n': scratch_.push_back('\n'); break;
            case 'r': scratch_.push_back('\r'); break;
            case 't': scratch_.push_back('\t'); break;
            case 'u': {
                if (end_ - p_ < 4) {
                    return Fail("short \\u escape");
                }
                // Each hex digit shifts in four bits: 0078 builds 0x78, which is 'x', so an
                // escaped key still matches its plain spelling.
                unsigned code = 0;
                for (int i = 0; i < 4; ++i, ++p_) {
                    const char h = *p_;
                    code <<= 4;
                    if (h >= '0' && h <= '9') code |= static_cast<unsigned>(h - '0');
                    else if (h >= 'a' && h <= 'f') code |= static_cast<unsigned>(h - 'a' + 10);
                    else if (h >= 'A' && h <= 'F') code |= static_cast<unsigned>(h - 'A' + 10);
                    else return Fail("bad \\u escape");
                }
                // Keys are plain ASCII; anything wider only has to differ from them.
                scratch_.push_back(code < 0x80 ? static_cast<char>(code) : '\x7F');
                break;
            }
            default: return Fail("bad escape in a string");
            }
        }
        if (p_ == end_) {
            return Fail("unterminated string");
        }
        ++p_;
        out = scratch_;
        return true;
    }

    // A JSON number that is a 32-bit integer; null gives 0.
    bool ReadInt(int32_t& out)
    {
        if (PeekNull()) {
            out = 0;
            return true;
        }
        const char* start = p_;
        bool negative = false;
        if (p_ != end_ && *p_ == '-') {
            negative = true;
            ++p_;
        }
        if (p_ == end_ || *p_ < '0' || *p_ > '9') {
            return Fail("expected a number");
        }
        uint64_t magnitude = 0;
        bool wide = false;
        while (p_ != end_ && *p_ >= '0' && *p_ <= '9') {
            magnitude = magnitude * 10 + static_cast<uint64_t>(*p_ - '0');
            // The flag stays set because a long run of digits can wrap magnitude round to a small
            // value. The first value past 2^32 is still below 2^36, so it is caught well before 64
            // bits run out.
            wide |= magnitude > (uint64_t{1} << 32);
            ++p_;
        }
        if (p_ != end_ && (*p_ == '.' || *p_ == 'e' || *p_ == 'E')) {
            return ReadIntegralDecimal(start, out);
        }
        // The negative side reaches one further: -2147483648 is accepted, 2147483648 is not.
        const uint64_t limit = negative ? uint64_t{1} << 31 : (uint64_t{1} << 31) - 1;
        if (wide || magnitude > limit) {
            p_ = start;
            return Fail("number outside the 32-bit range");
        }
        out = negative ? static_cast<int32_t>(0 - magnitude) : static_cast<int32_t>(magnitude);
        return true;
    }

    // 15.0 or 1.5e1: accepted when the value is a whole 32-bit number.
    bool ReadIntegralDecimal(const char* start, int32_t& out)
    {
        double value = 0;
        // Reads the number again from its sign, since ReadInt stopped at the point or the
        // exponent. 1.5e1 gives 15 and passes; 1.5 differs from its floor and fails.
        const auto [next, ec] = std::from_chars(start, end_, value);
        if (ec != std::errc() || !std::isfinite(value) || value != std::floor(value) ||
            value < static_cast<double>(std::numeric_limits<int32_t>::min()) ||
            value > static_cast<double>(std::numeric_limits<int32_t>::max())) {
            p_ = start;
            return Fail("number is not a 32-bit integer");
        }
        p_ = next;
        out = static_cast<int32_t>(value);
        return true;
    }

    bool ReadBool(bool& out)
    {
        if (PeekNull()) {
            out = false;
            return true;
        }
        if (end_ - p_ >= 4 && std::memcmp(p_, "true", 4) == 0) {
            p_ += 4;
            out = true;
            return true;
        }
        if (end_ - p_ >= 5 && std::memcmp(p_, "false", 5) == 0) {
            p_ += 5;
            out = false;
            return true;
        }
        return Fail("expected true or false");
    }

    bool ReadRanged(int32_t& out, int32_t low, int32_t high, const char* what)
    {
        // This may lie in front of white space, so after a value out of range the cursor returns
        // here and skips the space again, which makes the message point at the number itself.
        const char* start = p_;
        if (!ReadInt(out)) {
            return false;
        }
        if (out < low || out > high) {
            p_ = start;
            SkipSpace();
            return Fail(what);
        }
        return true;
    }

    bool ReadColor(Color32& out)
    {
        out = Color32{};
        if (PeekNull()) {
            return true;
        }
        if (!Expect('{')) {
            return false;
        }
        return ObjectMembers([&](std::string_view key) {
            uint8_t* channel = key == "r" ? &out.r
                : key == "g"              ? &out.g
                : key == "b"              ? &out.b
                : key == "a"              ? &out.a
                                          : nullptr;
            if (channel == nullptr) {
                return SkipValue(1);
            }
            // The channel is read at full width and checked before it is narrowed, so 256 is
            // refused and does not wrap to 0.
            int32_t value = 0;
            if (!ReadRanged(value, 0, 255, "colour channel outside 0 ... 255")) {
                return false;
            }
            *channel = static_cast<uint8_t>(value);
            return true;
        });
    }

    bool ReadField(BaseElement& e, Field field)
    {
        // The two enum fields are read into this local first, so the record never receives a kind
        // or state outside its range.
        int32_t value = 0;
        switch (field) {
        case Field::x: return ReadInt(e.x);
        case Field::y: return ReadInt(e.y);
        case Field::elementType:
            // The message spells the upper limit out, so it has to be changed together with
            // kElementTypeCount.
            if (!ReadRanged(value, 0, kElementTypeCount - 1, "element kind outside 0 ... 93")) {
                return false;
            }
            e.elementType = static_cast<ElementType>(value);
            return true;
        case Field::substanceState:
            if (!ReadRanged(value, 0, static_cast<int32_t>(SubstanceState::space), "substance state outside 0 ... 4")) {
                return false;
            }
            e.substanceState = static_cast<SubstanceState>(value);
            return true;
        case Field::color: return ReadColor(e.color);
        case Field::density: return ReadInt(e.density);
        case Field::temperature: return ReadInt(e.temperature);
        case Field::thermalConductivity: return ReadInt(e.thermalConductivity);
        case Field::rdSeed: return ReadInt(e.rdSeed);
        case Field::para0: return ReadInt(e.para0);
        case Field::para1: return ReadInt(e.para1);
        case Field::para2: return ReadInt(e.para2);
        case Field::para3: return ReadInt(e.para3);
        case Field::para4: return ReadInt(e.para4);
        case Field::para5: return ReadInt(e.para5);
        case Field::para6: return ReadInt(e.para6);
        case Field::para7: return ReadInt(e.para7);
        case Field::para8: return ReadInt(e.para8);
        case Field::paraConductivity: return ReadInt(e.paraConductivity);
        case Field::isCanCorrode: return ReadBool(e.isCanCorrode);
        case Field::isFire: return ReadBool(e.isFire);
        case Field::unknown: break;
        }
        return SkipValue(1);
    }

    bool ReadTile(BaseElement& e)
    {
        // Fields the tile leaves out keep the values of this reset, and an empty {} is accepted as
        // a tile made of nothing else.
        e = BaseElement{};
        if (!Expect('{')) {
            return false;
        }
        SkipSpace();
        if (p_ != end_ && *p_ == '}') {
            ++p_;
            return true;
        }
        size_t expected = 0;
        while (true) {
            SkipSpace();
            Field field = Field::unknown;
            // Files this game wrote hold `"key":` in declaration order: take it whole.
            const std::string_view quoted = expected < kQuotedFieldNames.size() ? kQuotedFieldNames[expected] : std::string_view();
            // One comparison takes quotes, key and colon together. White space before the colon,
            // or another key order, ends up in the general path below.
            if (!quoted.empty() && static_cast<size_t>(end_ - p_) >= quoted.size() &&
                std::memcmp(p_, quoted.data(), quoted.size()) == 0) {
                p_ += quoted.size();
                field = static_cast<Field>(expected);
            } else {
                std::string_view key;
                if (!ReadString(key) || !Expect(':')) {
                    return false;
                }
                field = FindField(key, expected);
            }
            // The guess resumes after whichever field was found: after density, at 5, temperature,
            // at 6, is tried. An unknown key gives 22, past both tables, so the key after it is
            // searched by name.
            expected = static_cast<size_t>(field) + 1;
            if (!ReadField(e, field)) {
                return false;
            }
            bool more = false;
            if (!AfterItem('}', more)) {
                return false;
            }
            if (!more) {
                return true;
            }
        }
    }

    bool ReadTiles(ModelMatrixTile& out)
    {
        // Cleared here as well, so a repeated "tiles" key replaces the earlier list and does not
        // add to it.
        out.tiles.clear();
        if (PeekNull()) {
            return true;
        }
        if (!Expect('[')) {
            return false;
        }
        SkipSpace();
        if (p_ != end_ && *p_ == ']') {
            ++p_;
            return true;
        }
        // No tile this game writes is shorter than the shortest possible one, so this bound holds
        // every tile of such a file in one allocation.
        out.tiles.reserve(static_cast<size_t>(end_ - p_) / ShortestTileText() + 1);
        while (true) {
            BaseElement& tile = out.tiles.emplace_back();
            if (!ReadTile(tile)) {
                return false;
            }
            bool more = false;
            if (!AfterItem(']', more)) {
                return false;
            }
            if (!more) {
                return true;
            }
        }
    }

    // Any value under a key this format does not use, checked as strictly as the rest.
    bool SkipValue(int depth)
    {
        if (depth > kMaxSkipDepth) {
            return Fail("values nested too deep");
        }
        SkipSpace();
        if (p_ == end_) {
            return Fail("unexpected end of text");
        }
        switch (*p_) {
        case '{':
            ++p_;
            return ObjectMembers([&](std::string_view) { return SkipValue(depth + 1); });
        case '[': {
            ++p_;
            SkipSpace();
            if (p_ != end_ && *p_ == ']') {
                ++p_;
                return true;
            }
            while (true) {
                if (!SkipValue(depth + 1)) {
                    return false;
                }
                SkipSpace();
                // After a comma the loop goes back to SkipValue, which needs a value, so [1,]
                // fails at the bracket.
                if (p_ != end_ && *p_ == ',') {
                    ++p_;
                    continue;
                }
                if (p_ != end_ && *p_ == ']') {
                    ++p_;
                    return true;
                }
                return Fail("expected ',' or ']'");
            }
        }
        case '"': {
            std::string_view ignored;
            return ReadString(ignored);
        }
        case 't':
        case 'f': {
            bool ignored = false;
            return ReadBool(ignored);
        }
        case 'n':
            if (PeekNull()) {
                return true;
            }
            return Fail("unexpected character");
        default: {
            const char* start = p_;
            double ignored = 0;
            const auto [next, ec] = std::from_chars(start, end_, ignored);
            // A number too large for a double is still skipped: from_chars reports it as out of
            // range but gives the end of its text.
            if (ec == std::errc::invalid_argument || next == start) {
                return Fail("unexpected character");
            }
            p_ = next;
            return true;
        }
        }
    }

    const char* begin_;
    const char* p_;
    const char* end_;
    std::string& error_;
    std::string scratch_;
};

} // namespace

// Runs the parts in order on the calling thread, here a single one holding all tiles.
void BoardSaveFormat::Write(const ModelMatrixTile& model, std::string& out)
{
    Write(model, out, 1, [](int parts, const std::function<void(int)>& body) {
        for (int part = 0; part < parts; ++part) {
            body(part);
        }
    });
}

// The runner must call the body once for each number from 0 to parts - 1 and return only when all
// calls are done, because the sums after it use their results. The calls may come in any order or
// at the same time, as each touches only its own range.
void BoardSaveFormat::Write(const ModelMatrixTile& model, std::string& out, int parts, const PartRunner& run)
{
    const size_t count = model.tiles.size();
    // At least one part and otherwise no more than there are tiles: 8 parts for 3 tiles become 3,
    // and an empty model gets 1.
    const size_t runs = std::max<size_t>(1, std::min<size_t>(static_cast<size_t>(std::max(parts, 1)), count));
    // Integer division spreads the tiles evenly: 10 tiles in 4 runs begin at 0, 2, 5 and 7, and
    // the last ends at 10. One part's end is the next one's begin, so no tile is lost or written
    // twice.
    auto begin = [&](size_t part) { return count * part / runs; };

    CountSink head;
    EmitHead(head, model);
    std::vector<size_t> offsets(runs + 1, 0);
    run(static_cast<int>(runs), [&](int part) {
        CountSink size;
        EmitTiles(size, model, begin(static_cast<size_t>(part)), begin(static_cast<size_t>(part) + 1));
        offsets[static_cast<size_t>(part) + 1] = size.size;
    });
    offsets[0] = head.size;
    // Turns lengths into start positions. With a head of 31 and parts of 400 and 380 characters,
    // the offsets become 31, 431 and 811; the last is where kTail goes.
    for (size_t part = 1; part <= runs; ++part) {
        offsets[part] += offsets[part - 1];
    }

    out.clear();
    // The string gets its final size before out.data() is taken, since a later resize could move
    // the buffer under the sinks.
    out.resize(offsets[runs] + kTail.size());
    WriteSink headSink{out.data()};
    EmitHead(headSink, model);
    run(static_cast<int>(runs), [&](int part) {
        WriteSink sink{out.data() + offsets[static_cast<size_t>(part)]};
        EmitTiles(sink, model, begin(static_cast<size_t>(part)), begin(static_cast<size_t>(part) + 1));
    });
    WriteSink tail{out.data() + offsets[runs]};
    tail.Lit(kTail);
}

bool BoardSaveFormat::Parse(std::string_view text, ModelMatrixTile& out, std::string& error)
{
    error.clear();
    Reader reader(text, error);
    if (!reader.ParseDocument(out)) {
        // A failed parse leaves no tiles behind, though width and height may already hold values
        // read before the error.
        out.tiles.clear();
        return false;
    }
    return true;
}
