#pragma once
#include <string>
#include <string_view>

#include "MainGame/Scripts/Utils/XMLSerializerUltil.h"

class GameMgr;

// Reads and writes plain records (those that list RecordFields) as XML text.
class XMLMgr {
public:
    explicit XMLMgr(GameMgr* gameMgr) : gameMgr(gameMgr) {}

    GameMgr* gameMgr;

    template <FieldRecord T>
    std::string SerializeXML(const T& data) const {
        return XMLSerializerUltil::SerializeXML(data);
    }
    // A malformed text throws std::runtime_error.
    template <FieldRecord T>
    T DeserializeXML(std::string_view xmldoc) const {
        return XMLSerializerUltil::DeserializeXML<T>(xmldoc);
    }
};
