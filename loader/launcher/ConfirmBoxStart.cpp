#include "loader/launcher/ConfirmBoxStart.h"

#include <utility>

#include "core/errors/Exception.h"
#include "host/ui/Toolkit.h"
#include "loader/config/PackageLan.h"
#include "loader/launcher/LauncherWindow.h"

namespace Vyr::Client
{

std::shared_ptr<ConfirmBoxStart> ConfirmBoxStart::_instance;

ConfirmBoxStart::ConfirmBoxStart() : _PackageName("Start"), _ResName("ConfirmBoxStart_MsgBox") {}

ConfirmBoxStart::~ConfirmBoxStart()
{
    // A box that goes unanswered will never resume its waiter, which holds the wait in turn:
    // abandoning it destroys that waiter (and whoever awaits it) instead of keeping them for ever.
    HideTask.Abandon();
}

std::shared_ptr<ConfirmBoxStart> ConfirmBoxStart::Instance()
{
    return LauncherWindow::Instance(_instance);
}

void ConfirmBoxStart::Create()
{
    // A window disposed under the box (its toolkit shut down) is made again like a missing one.
    if (LauncherWindow::IsMissing(_uiSkin))
    {
        std::shared_ptr<Ui::Component> skin = LauncherWindow::Create(_PackageName, _ResName);
        m_mode = skin->GetController("mode");
        m_title = skin->Get<Ui::TextField>("title");
        m_content = skin->Get<Ui::Component>("content")->Get<Ui::RichTextField>("lb_desc");
        m_btn_sure = skin->Get<Ui::Button>("sure");
        m_btn_cancer = skin->Get<Ui::Button>("cancer");
        // Kept only once everything is bound: a package that lacks a part leaves no half box.
        _uiSkin = std::move(skin);
    }
    m_btn_sure->SetTitle(PackageLan::GetText("Sure"));
    m_btn_cancer->SetTitle(PackageLan::GetText("Cancer"));
}

Ui::Button::ClickListener ConfirmBoxStart::Handler(void (ConfirmBoxStart::*handler)())
{
    return [box = weak_from_this(), handler]
    {
        if (const std::shared_ptr<ConfirmBoxStart> self = box.lock())
        {
            (self.get()->*handler)();
        }
    };
}

void ConfirmBoxStart::Show(const std::string& title, const std::string& content, Action sureAction,
                           Action cancerAction)
{
    Create();
    if (_uiSkin->Parent() == nullptr)
    {
        Ui::Toolkit::Current().Root().AddChild(_uiSkin);
    }
    const bool both = sureAction && cancerAction;
    m_btn_sure->SetClickListener(Handler(&ConfirmBoxStart::OnClickSure));
    m_btn_cancer->SetClickListener(Handler(&ConfirmBoxStart::OnClickCancer));
    m_btn_sure->AddClickListener(std::move(sureAction));
    m_btn_cancer->AddClickListener(std::move(cancerAction));
    m_mode->SetSelectedIndex(both ? 0 : 1);
    OnShow(title, content);
}

VyrTaskT<int> ConfirmBoxStart::ShowAsync(std::string title, std::string content, std::string titleSure,
                                         std::string titleCancer)
{
    return Await(std::move(title), std::move(content), std::nullopt, std::move(titleSure),
                 std::move(titleCancer));
}

VyrTaskT<int> ConfirmBoxStart::ShowAsync(std::string title, std::string content, int mode,
                                         std::string titleSure, std::string titleCancer)
{
    return Await(std::move(title), std::move(content), mode, std::move(titleSure), std::move(titleCancer));
}

VyrTaskT<int> ConfirmBoxStart::Await(std::string title, std::string content, std::optional<int> mode,
                                     std::string titleSure, std::string titleCancer)
{
    // Held while this call runs; while it waits, whatever completes `hide` runs inside a call on
    // the box, which holds it then. Holding it across the wait would tie the box and this frame to
    // each other, and neither would ever go.
    std::shared_ptr<ConfirmBoxStart> keep = shared_from_this();
    const VyrTaskT<int> hide = VyrTaskT<int>::Create(false);
    // The new wait is in place before the replaced waiter resumes: if that waiter shows the box
    // again, its wait replaces this one (which answers Skip at once) instead of being lost.
    const VyrTaskT<int> replaced = std::exchange(HideTask, hide);
    if (replaced && !replaced.IsCompleted())
    {
        replaced.SetResult(static_cast<int>(ConfirmBoxRet::Skip));
    }
    if (HideTask == hide)
    {
        Show(title, content);
        if (mode.has_value())
        {
            SetMode(*mode);
        }
        if (!titleCancer.empty())
        {
            SetMode(0);
        }
        if (!titleSure.empty())
        {
            m_btn_sure->SetTitle(std::move(titleSure));
        }
        if (!titleCancer.empty())
        {
            m_btn_cancer->SetTitle(std::move(titleCancer));
        }
    }
    if (!hide.IsCompleted())
    {
        keep.reset();
    }
    const int answer = co_await hide;
    if (HideTask == hide)
    {
        HideTask = {};
    }
    co_return answer;
}

void ConfirmBoxStart::RequireCreated() const
{
    if (_uiSkin == nullptr)
    {
        throw NullReferenceException("the confirm box has no window: show it first");
    }
}

void ConfirmBoxStart::SetMode(int mode)
{
    RequireCreated();
    m_mode->SetSelectedIndex(mode);
}

void ConfirmBoxStart::OnShow(const std::string& title, const std::string& content)
{
    RequireCreated();
    m_title->SetText(title);
    m_content->SetText(content);
}

void ConfirmBoxStart::Answer(ConfirmBoxRet answer)
{
    // A copy: the waiter clears the field while it resumes inside `SetResult`.
    const VyrTaskT<int> hide = HideTask;
    if (hide && !hide.IsCompleted())
    {
        hide.SetResult(static_cast<int>(answer));
    }
}

void ConfirmBoxStart::OnClickSure()
{
    const std::shared_ptr<ConfirmBoxStart> keep = weak_from_this().lock();
    Close();
    Answer(ConfirmBoxRet::Sure);
}

void ConfirmBoxStart::OnClickCancer()
{
    const std::shared_ptr<ConfirmBoxStart> keep = weak_from_this().lock();
    Close();
    Answer(ConfirmBoxRet::Cancel);
}

void ConfirmBoxStart::Close()
{
    const std::shared_ptr<ConfirmBoxStart> keep = weak_from_this().lock();
    // Only the instance in force gives up the slot: closing a box a second time must not end the
    // box shown since.
    LauncherWindow::Release(_instance, this);
    LauncherWindow::Destroy(_uiSkin);
}

}  // namespace Vyr::Client
