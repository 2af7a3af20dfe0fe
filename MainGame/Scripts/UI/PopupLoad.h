#pragma once

#include "MainGame/Scripts/UI/SaveSlotListPopup.h"

// A load-only slot popup that enters the sandbox after loading; it neither pauses nor locks.
class PopupLoad : public SaveSlotListPopup {
public:
    void SetUIEvents() override;

    void OnClickLoad();
};
