#pragma once
#include <vector>

#include "MainGame/Scripts/UI/BaseUI.h"

namespace Engine {
class GameObject;
class Image;
class Transform;
} // namespace Engine

// A popup with one button per child of "slots", each with its picture and selection mark, and
// a load of the chosen slot that waits a moment before it runs.
class SaveSlotListPopup : public BaseUI {
public:
    struct ModelUISlot {
        Engine::Image* img_preview = nullptr;
        Engine::GameObject* go_selected = nullptr;
    };

    Engine::Transform* trSlots = nullptr;
    std::vector<ModelUISlot> slotUIs;
    int indexSelected = 0;

    void GetAllComponents() override;
    void AddDelegateEvent() override;
    void RemoveDelegateEvent() override;
    void OnDisable() override;
    void Start() override;

    void OnClickSlot(int _slot);
    void OnSaveSlot(int _slot);

protected:
    // Starts the wait before loading the chosen slot; false while a load is pending or when the
    // slot is empty. `ticket` goes to EndPendingLoad when the wait is over.
    bool BeginPendingLoad(int& ticket);
    // Ends the wait; true when the popup has not been hidden since the load was asked for.
    bool EndPendingLoad(int ticket);

private:
    bool loadPending_ = false;
    int loadTicket_ = 0;
};
