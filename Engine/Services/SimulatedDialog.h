#pragma once
#include <deque>
#include <functional>
#include <string>

#include "Engine/Scene/Behaviour.h"
#include "Engine/Services/SimulatedAdScreen.h"

namespace Engine {

class Button;
class GameObject;
class RectTransform;
class Text;

// The desktop's stand-in for a platform dialog (the consent form, the store's review flow),
// drawn with the UI toolkit on a canvas of its own over everything else, the game's popups and
// the simulated ads included: a dimmed backdrop that takes every touch, and a rounded panel with
// a title, a short message and one or two buttons. The primary button sits on the right, the
// secondary one on its left; a dialog without a secondary button has its one button centred.
// Dialogs asked for while one is up wait their turn. Headless runs build the same objects
// (nothing is drawn); tests answer with a click or Press.
class SimulatedDialog : public Behaviour {
public:
    static constexpr int SortingOrder = SimulatedAdScreen::SortingOrder + 100;

    enum class Choice { Primary, Secondary };
    struct Content {
        std::string title;
        std::string message;
        std::string primary;
        std::string secondary;  // empty: one button
    };
    using ChoiceCallback = std::function<void(Choice)>;

    // Shows the dialog now, or after the ones before it close; `onChoice` runs once, when a
    // button closes it.
    static void Show(Content content, ChoiceCallback onChoice);
    static bool IsShowing();
    // Dialogs waiting behind the one on screen.
    static int QueuedCount();

    // What is on screen (nullptr when nothing is).
    static Text* TitleText();
    static Text* MessageText();
    static Button* ButtonFor(Choice choice);
    static RectTransform* PanelRect();
    // Presses a button of the dialog on screen; false when there is no such button.
    static bool Press(Choice choice);

    // Everything taken off the screen; waiting and shown dialogs are dropped unanswered (tests).
    static void ResetForTesting();

protected:
    void OnDestroy() override;

private:
    struct Request {
        Content content;
        ChoiceCallback onChoice;
    };

    static SimulatedDialog* Get();
    void Build();
    void Present(const Content& content);
    void Close(Choice choice);

    GameObject* root_ = nullptr;
    RectTransform* panel_ = nullptr;
    Text* title_ = nullptr;
    Text* message_ = nullptr;
    Button* primary_ = nullptr;
    Button* secondary_ = nullptr;
    Text* primaryCaption_ = nullptr;
    Text* secondaryCaption_ = nullptr;
    bool showing_ = false;
    ChoiceCallback onChoice_;
    std::deque<Request> queue_;
};

} // namespace Engine
