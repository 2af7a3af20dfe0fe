#pragma once
#include <vector>

#include "MainGame/Scripts/UI/BaseUI.h"

namespace Engine {
class GameObject;
class Image;
class Transform;
} // namespace Engine

// The sandbox's save-and-load popup: one button per child of "slots", each with its picture.
class PopupSaveLoad : public BaseUI {
public:
    struct ModelUISlot {
        Engine::Image* img_preview = nullptr;
        Engine::GameObject* go_selected = nullptr;
    };

    Engine::Transform* trSlots = nullptr;
    std::vector<ModelUISlot> slotUIs;
    int indexSelected = 0;

    void GetAllComponents() override;
    void SetUIEvents() override;
    void AddDelegateEvent() override;
    void RemoveDelegateEvent() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    void OnClickSlot(int _slot);
    void OnSaveSlot(int _slot);
    void OnClickLoad();
    void OnClickSave();

private:
    bool loadPending_ = false;
    int loadTicket_ = 0;
};
