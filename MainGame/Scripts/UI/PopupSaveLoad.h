#pragma once

#include "MainGame/Scripts/UI/SaveSlotListPopup.h"

// The sandbox's save-and-load popup: one button per child of "slots", each with its picture.
class PopupSaveLoad : public SaveSlotListPopup {
public:
    void SetUIEvents() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnClickLoad();
    void OnClickSave();
};
