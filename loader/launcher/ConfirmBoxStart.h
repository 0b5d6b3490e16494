#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "host/ui/Button.h"
#include "host/ui/Component.h"
#include "host/ui/Controller.h"
#include "host/ui/RichTextField.h"
#include "host/ui/TextField.h"
#include "loader/launcher/ConfirmBoxRet.h"
#include "tasks/VyrTaskT.h"

namespace Vyr::Client
{

/// The launcher's modal message box: a title, a rich-text message and one or two buttons, shown
/// above the start window before the game's own UI exists. Awaited, `ShowAsync` answers which
/// button was pressed (a `ConfirmBoxRet` as an int); `Show` runs a callback per button instead.
/// Its UI is the component "ConfirmBoxStart_MsgBox" of the UI package "Start", whose controller
/// "mode" shows both buttons on page 0 and only the sure button on page 1.
///
/// One instance at a time (`Instance`); a button closes the box and ends the instance, so the
/// next `Instance` is a new box. The object lives while a click handler or an awaiting
/// `ShowAsync` uses it: handlers hold it for the click, and every way an awaiting `ShowAsync`
/// resumes runs inside a call on the box. Main thread only.
class ConfirmBoxStart : public std::enable_shared_from_this<ConfirmBoxStart>
{
public:
    using Action = std::function<void()>;

    ConfirmBoxStart();
    ConfirmBoxStart(const ConfirmBoxStart&) = delete;
    ConfirmBoxStart& operator=(const ConfirmBoxStart&) = delete;
    ConfirmBoxStart(ConfirmBoxStart&&) = delete;
    ConfirmBoxStart& operator=(ConfirmBoxStart&&) = delete;
    ~ConfirmBoxStart();

    /// The box, created on first use after the last `Close`.
    [[nodiscard]] static std::shared_ptr<ConfirmBoxStart> Instance();

    /// Shows the box at once. A click first closes the box (answering a pending `ShowAsync`),
    /// then runs that button's action when one is given. Page 0 when both actions are given,
    /// else page 1.
    void Show(const std::string& title, const std::string& content, Action sureAction = {},
              Action cancerAction = {});

    /// Shows the box and completes with the button pressed (`Sure`, `Cancel`), or with `Skip` when
    /// a newer `ShowAsync` replaces it first. A caption that is not empty replaces the launcher
    /// text of its button; a cancel caption also asks for both buttons (page 0).
    VyrTaskT<int> ShowAsync(std::string title, std::string content, std::string titleSure,
                            std::string titleCancer);
    /// The same, with page `mode` selected before the captions are applied.
    VyrTaskT<int> ShowAsync(std::string title, std::string content, int mode, std::string titleSure,
                            std::string titleCancer);

    /// Selects page `mode` of the controller "mode".
    void SetMode(int mode);
    /// Sets the title and the message.
    void OnShow(const std::string& title, const std::string& content);

    void OnClickSure();
    void OnClickCancer();
    /// Takes the box off the screen and ends the instance; the UI package stays loaded.
    void Close();

private:
    /// Creates the window when there is none, and captions the buttons with the launcher texts.
    void Create();
    VyrTaskT<int> Await(std::string title, std::string content, std::optional<int> mode,
                        std::string titleSure, std::string titleCancer);
    /// Throws NullReferenceException while the box has no window to change.
    void RequireCreated() const;
    /// Completes a pending `ShowAsync` with `answer`.
    void Answer(ConfirmBoxRet answer);
    /// A click handler that keeps the box alive while it runs and does nothing once it is gone.
    [[nodiscard]] Ui::Button::ClickListener Handler(void (ConfirmBoxStart::*handler)());

    static std::shared_ptr<ConfirmBoxStart> _instance;

    std::string _PackageName;
    std::string _ResName;
    std::shared_ptr<Ui::Component> _uiSkin;
    VyrTaskT<int> HideTask;
    std::shared_ptr<Ui::Button> m_btn_sure;
    std::shared_ptr<Ui::Button> m_btn_cancer;
    std::shared_ptr<Ui::RichTextField> m_content;
    std::shared_ptr<Ui::TextField> m_title;
    std::shared_ptr<Ui::Controller> m_mode;
};

}  // namespace Vyr::Client
