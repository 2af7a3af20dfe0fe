#pragma once
#include <functional>

#include "MainGame/Scripts/UI/BaseUI.h"

// The shared yes/no before clearing a board; the opener sets callbackConfirm right after showing.
class PopupConfirmClear : public BaseUI {
public:
    std::function<void()> callbackConfirm;

    void Awake() override;
    void SetUIEvents() override;
    void OnEnable() override;
    void OnDisable() override;

    void SetCallbackButtonConfirm(std::function<void()> callbackconfirm) { callbackConfirm = std::move(callbackconfirm); }
};
