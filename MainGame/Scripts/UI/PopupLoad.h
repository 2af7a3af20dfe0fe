#pragma once
#include <vector>

#include "MainGame/Scripts/UI/BaseUI.h"

namespace Engine {
class GameObject;
class Image;
class Transform;
} // namespace Engine

// A load-only slot popup that enters the sandbox after loading; it neither pauses nor locks.
class PopupLoad : public BaseUI {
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
    void OnDisable() override;
    void Start() override;

    void OnClickSlot(int _slot);
    void OnSaveSlot(int _slot);
    void OnClickLoad();

private:
    bool loadPending_ = false;
    int loadTicket_ = 0;
};
