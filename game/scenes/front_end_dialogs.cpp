// The front end's questions: consent to personalised ads, the star rating
// with its two answers, and the exit confirmation.

#include <string>

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/frontend/ConsentScript.h"
#include "game/frontend/PanelManager.h"
#include "game/frontend/StarsPanel.h"
#include "game/frontend/buttonManager.h"
#include "game/frontend/exit.h"
#include "game/scenes/front_end_parts.h"
#include "game/scenes/menu_widgets.h"
#include "game/scenes/scene_names.h"

namespace game {

namespace {
using engine::Handle;
using engine::Object;
using namespace ui_build;
using namespace menu_widgets;

// Styles the button after button() has built it, so the tint set here replaces whatever colour
// button() gave it. The action is moved through, not copied. The reference comes back so that a
// caller can style the button further.
engine::Button& dialog_button(Object& parent, const char* name, Anchor anchor, engine::Vec2 at, engine::Vec2 size,
                              const char* caption, std::function<void()> press) {
    auto& b = button(parent, name, anchor, at, size, caption, std::move(press));
    b.color = button_tint;
    return b;
}
}  // namespace

// Needs rig.canvas and rig.panels to be set. Two objects have to be active before the question
// shows: the root, handed to the PanelManager, and the dialog inside it, handed to the
// ConsentScript. Both are left inactive here.
void build_consent(FrontEndRig& rig) {
    // The panel itself is clear and lets touches through: once the question is
    // answered it stays on over the main menu with nothing to show.
    Object& root = panel(*rig.canvas, names::consent_panel, {0, 0, 0, 0});
    root.get_component<engine::Image>()->raycast_target = false;
    rig.panels->_go_panel_Concent = root;
    auto& consent = root.add_component<ConsentScript>();
    consent.PrivacyPolicy = rig.links.privacy_policy;
    // The button actions run long after this function has returned, so they capture a handle by
    // value and not the local reference.
    Handle<ConsentScript> cs(consent);

    // dialog() returns the outer object and gives the card through its last argument. Labels and
    // buttons go on the card, while showing and hiding is done on the outer object. The other
    // dialogs below follow the same split.
    engine::Image* body = nullptr;
    Object& question = dialog(root, names::consent_dialog, {800, 440}, &body);
    consent.dialog = question;
    Object& c = body->object();
    styled_label(c, "ConsentTitle", top_centre, {0, -55}, {720, 60}, "YOUR PRIVACY", 42, amber);
    styled_label(c, "ConsentText", centre, {0, 55}, {700, 150},
                 "Ads keep Dino Sniper free. May our ad partners use data from this device to show you ads that "
                 "suit you? Without it you still see ads, just less personal ones.",
                 24, cream);
    // The centres of the left and right buttons are 260 apart and the buttons 240 wide, which
    // leaves a gap of 20 between them. The row below uses the same columns.
    dialog_button(c, names::consent_yes_button, bottom_centre, {-130, 125}, {240, 70}, "YES", [cs] { cs->Yes(); });
    dialog_button(c, names::consent_no_button, bottom_centre, {130, 125}, {240, 70}, "NO", [cs] { cs->No(); });
    dialog_button(c, names::consent_decline_button, bottom_centre, {-130, 50}, {240, 56}, "ASK ME LATER",
                  [cs] { cs->Decline(); });
    dialog_button(c, names::consent_privacy_button, bottom_centre, {130, 50}, {240, 56}, "PRIVACY POLICY",
                  [cs] { cs->openPrivacyPolicy(); });
    question.set_active(false);
    root.set_active(false);
}

// Builds the two answers before the prompt, because the StarsPanel at the end takes references to
// both. Needs rig.menu, rig.canvas and rig.panels to be set. All three dialogs are left inactive.
void build_rating(FrontEndRig& rig) {
    Handle<buttonManager> bm(*rig.menu);
    // The thank-you and the what-could-be-better answers sit beside the prompt,
    // not in it: the prompt closes as they open.
    engine::Image* thanks_card = nullptr;
    Object& thanks = dialog(*rig.canvas, names::feedback_thanks_panel, {620, 300}, &thanks_card);
    styled_label(thanks_card->object(), "FeedbackThanksTitle", top_centre, {0, -60}, {560, 60}, "THANK YOU, HUNTER!",
                 40, amber);
    styled_label(thanks_card->object(), "FeedbackThanksText", centre, {0, 5}, {540, 70},
                 "A few words in the store help other hunters find the valley.", 24, cream);
    Handle<Object> thanks_handle(thanks);
    // Closes itself before calling Rate(), so the thank-you is already gone whatever Rate() brings
    // up.
    dialog_button(thanks_card->object(), names::feedback_thanks_ok_button, bottom_centre, {0, 55}, {260, 70},
                  "RATE IN STORE", [thanks_handle, bm] {
                      thanks_handle->set_active(false);
                      bm->Rate();
                  });
    thanks.set_active(false);

    engine::Image* ask_card = nullptr;
    Object& ask = dialog(*rig.canvas, names::feedback_ask_panel, {620, 300}, &ask_card);
    styled_label(ask_card->object(), "FeedbackAskTitle", top_centre, {0, -60}, {560, 60}, "HOW CAN WE DO BETTER?", 38,
                 amber);
    styled_label(ask_card->object(), "FeedbackAskText", centre, {0, 5}, {540, 70},
                 "Thanks for telling us. We read every rating and keep improving the hunt.", 24, cream);
    Handle<Object> ask_handle(ask);
    dialog_button(ask_card->object(), names::feedback_ask_ok_button, bottom_centre, {0, 55}, {200, 70}, "OK",
                  [ask_handle] { ask_handle->set_active(false); });
    ask.set_active(false);

    engine::Image* body = nullptr;
    Object& prompt = dialog(*rig.canvas, names::rate_panel, {660, 330}, &body);
    // The PanelManager is given the prompt alone; the two answers are known to the StarsPanel.
    rig.panels->_go_panel_RatePanel = prompt;
    styled_label(body->object(), "RateTitle", top_centre, {0, -55}, {600, 60}, "ENJOYING THE HUNT?", 42, amber);
    styled_label(body->object(), "RateText", top_centre, {0, -105}, {600, 40}, "Tap a star to rate Dino Sniper.", 24,
                 cream);
    Handle<Object> prompt_handle(prompt);
    dialog_button(body->object(), "RateLaterButton", bottom_centre, {0, 40}, {200, 56}, "NOT NOW",
                  [prompt_handle] { prompt_handle->set_active(false); });
    // The stars sit straight under the prompt: rating hides their parent, the prompt.
    auto& row = widget<engine::Image>(prompt, names::rate_stars, centre, {0, -10}, {460, 90});
    // The row is an invisible parent that ignores touches, so the space between the stars does not
    // react.
    row.color = {0, 0, 0, 0};
    row.raycast_target = false;
    auto& stars = row.object().add_component<StarsPanel>();
    stars.starEmptyImage = "star_empty";
    stars.feedBack = thanks;
    stars.valuableFeedBack = ask;
    stars.mainRate = body->object();
    Handle<StarsPanel> sp(stars);
    // Five cells of 92 fill the row's width of 460. The centres, measured from the left edge, are
    // 46, 138, 230, 322 and 414, and a star of 86 leaves 6 to its neighbour. Changing the row's
    // width or the number of stars means changing these numbers too.
    for (int i = 0; i < 5; ++i) {
        auto& star = widget<engine::Button>(row.object(), names::rate_star(i), {{0.0f, 0.5f}, {0.0f, 0.5f}},
                                            {46.0f + 92.0f * static_cast<float>(i), 0.0f}, {86, 86});
        // The button has no colour of its own and serves as the touch area. The child picture is
        // what the player sees, and it ignores touches so that they reach the button.
        star.color = {1, 1, 1, 0};
        star.on_click = [sp, i] { sp->starClicked(i); };
        auto& picture = engine_image(star.object(), names::rate_star(i) + "Image", stretch);
        picture.sprite = "star_full";
        picture.raycast_target = false;
        // Added from left to right, so totalStars[i] is the star whose click sends i, counted from
        // 0.
        stars.totalStars.emplace_back(picture);
    }
    prompt.set_active(false);
}

// Takes the scene and not the rig, because the confirmation gets a root object and a canvas of its
// own, apart from the front end's canvas.
void build_exit_confirmation(engine::Scene& scene) {
    Object& root = scene.create_object(names::exit_manager);
    root.set_layer(ui_layer);
    // Over every canvas of the scenes it survives into.
    ui_build::canvas(root).sort_order = 50;
    // Written as class exit so that the name is looked up as a type, where the C library's
    // function exit() does not count.
    auto& confirmation = root.add_component<class exit>();
    engine::Image* body = nullptr;
    Object& panel_object = dialog(root, names::exit_panel, {600, 300}, &body);
    confirmation.ExitPanel = panel_object;
    styled_label(body->object(), "ExitTitle", top_centre, {0, -60}, {540, 60}, "LEAVE THE VALLEY?", 40, amber);
    styled_label(body->object(), "ExitText", centre, {0, 5}, {520, 60}, "Do you want to quit Dino Sniper?", 26, cream);
    Handle<class exit> ex(confirmation);
    Handle<Object> panel_handle(panel_object);
    dialog_button(body->object(), names::exit_quit_button, bottom_centre, {-120, 55}, {200, 70}, "QUIT",
                  [ex] { ex->Quit(); });
    // Staying hides the panel before it tells the component with exitclose(). Quitting leaves the
    // panel as it is.
    dialog_button(body->object(), names::exit_stay_button, bottom_centre, {120, 55}, {200, 70}, "STAY",
                  [ex, panel_handle] {
                      panel_handle->set_active(false);
                      ex->exitclose();
                  });
    // The panel alone is hidden. The root stays active, so its component is still there to open
    // the panel again.
    panel_object.set_active(false);
}

}  // namespace game
