#!/usr/bin/env python3
"""Writes the game's screens (assets/prefabs/ui/*.json) and the entry scene's logo block.

The screens are authored here as a tree of anchored pieces so the layout stays consistent (one palette,
one set of sizes); run it after changing a screen:  python3 tools/ui/make_screens.py
Reference size: a 540 x 960 portrait phone; anchors follow the screen's edges on other shapes.
"""
import json
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets")

# The game's palette.
PINK = "#FF4F8BFF"
PINK_DARK = "#D63A72FF"
PURPLE = "#7B2CBFFF"
NAVY = "#2B2D42FF"
WHITE = "#FFFFFFFF"
GOLD = "#FFC93CFF"
GREEN = "#2EC46AFF"
ORANGE = "#FF8C42FF"
CREAM = "#FFF4F8FF"
GREY = "#B8B8C8FF"
SHADE = "#1B1030AA"
OUTLINE = "#3A1A4ACC"


def tex(name):
    return {"asset": "textures/ui/%s.png" % name}


def node(name, amin=(0.5, 0.5), amax=None, pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5), comps=(),
         children=(), active=True):
    amax = amax or amin
    o = {"name": name,
         "components": [{"type": "UIRect", "anchorMin": list(amin), "anchorMax": list(amax), "pivot": list(pivot),
                         "anchoredPosition": list(pos), "sizeDelta": list(size)}] + list(comps)}
    if not active:
        o["active"] = False
    if children:
        o["children"] = list(children)
    return o


def stretch(name, comps=(), children=(), active=True, inset=0):
    return node(name, (0, 0), (1, 1), (0, 0), (-2 * inset, -2 * inset), comps=comps, children=children, active=active)


def image(color=WHITE, sprite=None, rounded=None, raycast=False, fill=None, aspect=False):
    c = {"type": "UIImage", "color": color}
    if sprite:
        c["sprite"] = tex(sprite)
    if rounded is not None:
        c["imageType"] = "Rounded"
        c["cornerRadius"] = rounded
    if raycast:
        c["raycastTarget"] = True
    if fill:
        c["fillMethod"], c["fillOrigin"] = fill
    if aspect:
        c["preserveAspect"] = True
    return c


def text(s, size, color=WHITE, align="MiddleCenter", outline=0, shadow=None, fit=False):
    c = {"type": "UIText", "text": s, "fontSize": size, "color": color, "alignment": align}
    if outline:
        c["outlineWidth"] = outline
        c["outlineColor"] = OUTLINE
    if shadow:
        c["shadowOffset"] = list(shadow)
        c["shadowColor"] = "#00000055"
    if fit:
        c["bestFit"] = True
    return c


def view(start_visible=False):
    c = {"type": "UIView"}
    if start_visible:
        c["startVisible"] = True
    return c


def ref(path, component=None):
    r = {"ref": path}
    if component:
        r["component"] = component
    return r


def button(name, label, color, amin, pos, size, icon=None, label_size=40):
    kids = []
    if icon and label:
        kids.append(node("Icon", (0, 0.5), pos=(size[1] * 0.55, 0), size=(size[1] * 0.5, size[1] * 0.5),
                         comps=[image(WHITE, icon, aspect=True)]))
    elif icon:
        kids.append(node("Icon", (0.5, 0.5), size=(size[0] * 0.56, size[1] * 0.56), comps=[image(WHITE, icon, aspect=True)]))
    if label and icon:
        # The label takes the room right of the icon, so a long word never runs over it.
        h = size[1]
        kids.append(node("Label", (0, 0), (1, 1), pos=(h * 0.45, 0), size=(-h * 0.9 - 16, -16),
                         comps=[text(label, label_size, WHITE, shadow=(0, -3), fit=True)]))
    elif label:
        kids.append(stretch("Label", comps=[text(label, label_size, WHITE, shadow=(0, -3), fit=True)], inset=8))
    shadow = node("Shadow", (0.5, 0.5), pos=(0, -7), size=size, comps=[image("#00000033", rounded=size[1] * 0.5)])
    return node(name, amin, pos=pos, size=size,
                comps=[image(color, rounded=min(size) * 0.5), {"type": "UIButton"}],
                children=kids) if not shadow else node(
        name + "Holder", amin, pos=pos, size=size, children=[
            shadow, node(name, (0.5, 0.5), size=size, comps=[image(color, rounded=min(size) * 0.5), {"type": "UIButton"}],
                         children=kids)])


def dumps(o, ind=0):
    """JSON with one object per line where it helps reading; short lists and flat objects inline."""
    flat = json.dumps(o, ensure_ascii=False)
    if len(flat) + ind <= 110 or not isinstance(o, (dict, list)):
        return flat
    pad = " " * (ind + 2)
    if isinstance(o, list):
        return "[\n" + ",\n".join(pad + dumps(v, ind + 2) for v in o) + "\n" + " " * ind + "]"
    return "{\n" + ",\n".join(pad + json.dumps(k) + ": " + dumps(v, ind + 2) for k, v in o.items()) + "\n" + " " * ind + "}"


def write(path, obj):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        f.write(dumps(obj) + "\n")


# ---- play ----------------------------------------------------------------------------------------

def play_view():
    level_bar = node("LevelBar", (0.5, 1), pos=(0, -62), size=(330, 60), children=[
        node("Track", (0.5, 0.5), size=(230, 22), comps=[image("#FFFFFF99", rounded=11)], children=[
            node("Fill", (0, 0), (0, 1), pivot=(0, 0.5), size=(0, 0), comps=[image(PINK, rounded=11)]),
        ]),
        node("From", (0, 0.5), pos=(30, 0), size=(60, 60), comps=[image(PINK, rounded=30)], children=[
            stretch("Text", comps=[text("1", 30, WHITE, shadow=(0, -2), fit=True)], inset=6)]),
        node("To", (1, 0.5), pos=(-30, 0), size=(60, 60), comps=[image(WHITE, rounded=30)], children=[
            stretch("Text", comps=[text("2", 30, PINK, fit=True)], inset=6)]),
    ])
    slider = {"type": "UISlider", "interactable": False, "disabledColor": WHITE, "fillRect": ref("TopBar/LevelBar/Track/Fill", "UIRect")}
    level_bar["children"][0]["components"].append(slider)
    diamonds = node("Diamonds", (1, 1), pos=(-96, -146), size=(160, 54), comps=[image("#2B2D4266", rounded=27)], children=[
        node("Icon", (0, 0.5), pos=(30, 0), size=(44, 44), comps=[image(WHITE, "diamond", aspect=True)]),
        node("Text", (0, 0), (1, 1), pos=(22, 0), size=(-64, 0), comps=[text("0", 32, WHITE, "MiddleCenter", shadow=(0, -2), fit=True)]),
    ])
    # This run's diamonds, ticking as each one's icon lands on it; the stored total stays at the right.
    run_diamonds = node("RunDiamonds", (0.5, 1), pos=(0, -142), size=(150, 62), comps=[image(PINK + "", rounded=31)], children=[
        node("Icon", (0, 0.5), pos=(34, 0), size=(46, 46), comps=[image(WHITE, "diamond", aspect=True)]),
        node("Text", (0, 0), (1, 1), pos=(24, 0), size=(-68, 0), comps=[text("0", 38, WHITE, "MiddleCenter", outline=2, fit=True)]),
    ])
    pause_icon = [node("BarL", (0.5, 0.5), pos=(-9, 0), size=(11, 32), comps=[image(NAVY, rounded=5)]),
                  node("BarR", (0.5, 0.5), pos=(9, 0), size=(11, 32), comps=[image(NAVY, rounded=5)])]
    top = node("TopBar", (0, 1), (1, 1), pivot=(0.5, 1), size=(0, 200), children=[
        node("ButtonExit", (0, 1), pos=(56, -62), size=(72, 72), comps=[image("#FFFFFFE6", rounded=22), {"type": "UIButton"}],
             children=[node("Icon", (0.5, 0.5), size=(42, 42), comps=[image(NAVY, "home", aspect=True)])]),
        level_bar,
        node("ButtonPause", (1, 1), pos=(-56, -62), size=(72, 72), comps=[image("#FFFFFFE6", rounded=22), {"type": "UIButton"}],
             children=pause_icon),
        diamonds,
        run_diamonds,
        # Hidden until the run changes the score (most runs never do).
        node("Score", (0.5, 1), pos=(0, -206), size=(220, 56), active=False, comps=[text("0", 46, WHITE, outline=2.5, fit=True)]),
    ])
    hint = node("ControlsHelpers", (0.5, 0), pos=(0, 150), size=(420, 230), active=False, children=[
        node("Track", (0.5, 1), pos=(0, -40), size=(300, 12), comps=[image("#FFFFFF88", rounded=6)]),
        node("ArrowL", (0.5, 1), pos=(-170, -40), size=(40, 40), comps=[image(WHITE, "arrow_left", aspect=True)]),
        node("ArrowR", (0.5, 1), pos=(170, -40), size=(40, 40), comps=[image(WHITE, "arrow_right", aspect=True)]),
        node("Hand", (0.5, 1), pos=(0, -92), size=(110, 110), comps=[image(WHITE, "hand", aspect=True), {"type": "HandHintAnimator"}]),
        node("Text", (0.5, 0), pos=(0, 14), size=(420, 46), comps=[text("HOLD & DRAG TO STEER", 30, WHITE, outline=2.5, fit=True)]),
    ])
    balance = node("BalanceIndicator", (0.5, 0.5), pos=(0, 210), size=(120, 18), active=False,
                   comps=[image("#FFFFFFAA", rounded=9)],
                   children=[node("Dot", (0.5, 0.5), size=(22, 22), comps=[image(GOLD, rounded=11)])])
    # The pieces that fly and fade over the play, made once and reused: the hit's flash (under the bars),
    # the diamonds' flying icons and the pick-ups' pop-ups (placed in pixels from the bottom-left corner).
    n_flying, n_popups = 4, 6
    flash = stretch("HitFlash", active=False, comps=[image("#FF5A6E00")])
    feedback = stretch("Feedback", children=[
        node("FlyingDiamond%d" % i, (0, 0), size=(46, 46), active=False, comps=[image(WHITE, "diamond", aspect=True)])
        for i in range(n_flying)] + [
        node("Popup%d" % i, (0, 0), size=(200, 52), active=False, comps=[text("+1", 36, WHITE, outline=2.5)])
        for i in range(n_popups)])
    pause = stretch("PauseView", comps=[view()], children=[
        stretch("Backdrop", comps=[image(SHADE, raycast=True)]),
        node("Panel", (0.5, 0.5), size=(420, 400), comps=[image(CREAM, rounded=36)], children=[
            node("Title", (0.5, 1), pos=(0, -64), size=(360, 64), comps=[text("PAUSED", 52, PURPLE, fit=True)]),
            button("ButtonResume", "RESUME", GREEN, (0.5, 0.5), (0, -10), (300, 88), icon="play"),
            button("ButtonPauseExit", "MAIN MENU", ORANGE, (0.5, 0), (0, 84), (300, 76), icon="home", label_size=34),
        ]),
    ])
    ctrl = {"type": "ViewPlayController", "view": ref("PlayView", "UIView"),
            "sliderLevelProgress": ref("PlayView/TopBar/LevelBar/Track", "UISlider"),
            "textLevelFrom": ref("PlayView/TopBar/LevelBar/From/Text", "UIText"),
            "textLevelTo": ref("PlayView/TopBar/LevelBar/To/Text", "UIText"),
            "textScore": ref("PlayView/TopBar/Score", "UIText"),
            "goControlsHelpers": ref("PlayView/ControlsHelpers"),
            "balanceObject": ref("PlayView/BalanceIndicator"),
            "diamondText": ref("PlayView/TopBar/Diamonds/Text", "UIText"),
            "buttonPause": ref("PlayView/TopBar/ButtonPause", "UIButton"),
            "buttonExit": ref("PlayView/TopBar/ButtonExit", "UIButton"),
            "viewPause": ref("PlayView/PauseView", "UIView"),
            "buttonResume": ref("PlayView/PauseView/Panel/ButtonResumeHolder/ButtonResume", "UIButton"),
            "buttonPauseExit": ref("PlayView/PauseView/Panel/ButtonPauseExitHolder/ButtonPauseExit", "UIButton")}
    # Refs inside a template start below its root.
    for k, v in ctrl.items():
        if isinstance(v, dict) and "ref" in v:
            v["ref"] = v["ref"][len("PlayView/"):] if v["ref"].startswith("PlayView/") else ""
    ctrl["view"] = {"ref": ".", "component": "UIView"}
    live = {"type": "ViewPlayFeedback",
            "runDiamondText": ref("TopBar/RunDiamonds/Text", "UIText"),
            "runDiamondIcon": ref("TopBar/RunDiamonds/Icon", "UIRect"),
            "flyingDiamonds": [ref("Feedback/FlyingDiamond%d" % i, "UIRect") for i in range(n_flying)],
            "popups": [ref("Feedback/Popup%d" % i, "UIText") for i in range(n_popups)],
            "hitFlash": ref("HitFlash", "UIImage")}
    return stretch("PlayView", comps=[view(), ctrl, live], children=[flash, top, hint, balance, feedback, pause])


def rel(ctrl, root):
    """Turns scene-style paths ("Root/A/B") into the template's own ("A/B", "." for the root)."""
    for k, v in ctrl.items():
        if isinstance(v, dict) and "ref" in v:
            v["ref"] = "." if v["ref"] == root else v["ref"][len(root) + 1:]
    return ctrl


# ---- finish --------------------------------------------------------------------------------------

def finish_view():
    # The middle of the screen is the payoff's: the finish camera frames the character and her step there,
    # so the cards keep to the top band, the hair picture to the lower right corner and the button to the
    # bottom, and the backdrop only tints.
    hair = node("HairBlock", (1, 0), pos=(-110, 330), size=(180, 180), comps=[image("#FFFFFF00")], children=[
        node("Halo", (0.5, 0.5), size=(180, 180), comps=[image("#FFFFFFB3", rounded=90)]),
        node("Silhouette", (0.5, 0.5), size=(158, 158), comps=[image(WHITE, "hair_silhouette", aspect=True)]),
        node("Hair", (0.5, 0.5), size=(158, 158), comps=[image(WHITE, "hair_1", fill=("Vertical", 1), aspect=True)]),
        node("Percent", (0.5, 0), pos=(0, -8), size=(130, 44), comps=[
            text("", 34, WHITE, outline=3, fit=True)]),
    ])
    win = stretch("WinPanel", active=False, children=[
        node("Ribbon", (0.5, 1), pos=(0, -150), size=(460, 96), comps=[image(GOLD, rounded=48)], children=[
            stretch("Text", comps=[text("LEVEL COMPLETE!", 46, WHITE, outline=2.5, fit=True)], inset=14)]),
        node("Multiplier", (0.5, 1), pos=(0, -250), size=(300, 50), comps=[text("0 × 1", 38, WHITE, outline=2.5, fit=True)]),
        hair,
        button("ButtonNext", "NEXT", GREEN, (0.5, 0), (0, 150), (320, 100), icon="play", label_size=48),
    ])
    lose = stretch("LosePanel", active=False, children=[
        node("Ribbon", (0.5, 1), pos=(0, -150), size=(460, 96), comps=[image(PINK_DARK, rounded=48)], children=[
            stretch("Text", comps=[text("LEVEL FAILED", 46, WHITE, outline=2.5, fit=True)], inset=14)]),
        node("Sub", (0.5, 0.5), pos=(0, 40), size=(420, 50), comps=[text("So close… try again!", 34, WHITE, outline=2, fit=True)]),
        button("ButtonRetry", "RETRY", ORANGE, (0.5, 0), (0, 150), (320, 100), icon="retry", label_size=48),
    ])
    diamonds = node("RunDiamonds", (0.5, 1), pos=(0, -330), size=(230, 80), comps=[image("#2B2D4299", rounded=40)], children=[
        node("Icon", (0, 0.5), pos=(44, 0), size=(60, 60), comps=[image(WHITE, "diamond", aspect=True)]),
        node("Text", (0, 0), (1, 1), pos=(34, 0), size=(-90, 0), comps=[text("0", 50, WHITE, shadow=(0, -3), fit=True)]),
    ])
    ctrl = rel({"type": "ViewFinishController", "view": ref("FinishView", "UIView"),
                "winPanelScreen": ref("FinishView/WinPanel"), "losePanelScreen": ref("FinishView/LosePanel"),
                "diamondText": ref("FinishView/RunDiamonds/Text", "UIText"),
                "hairImage": ref("FinishView/WinPanel/HairBlock/Hair", "UIImage"),
                "hairUISprites": [tex("hair_%d" % i) for i in range(8)],
                "percentText": ref("FinishView/WinPanel/HairBlock/Percent", "UIText"),
                "buttonNext": ref("FinishView/WinPanel/ButtonNextHolder/ButtonNext", "UIButton"),
                "buttonRetry": ref("FinishView/LosePanel/ButtonRetryHolder/ButtonRetry", "UIButton"),
                "multiplierText": ref("FinishView/WinPanel/Multiplier", "UIText")}, "FinishView")
    return stretch("FinishView", comps=[view(), ctrl], children=[
        stretch("Backdrop", comps=[image("#1B103038", raycast=True)]), win, lose, diamonds])


# ---- main menu -----------------------------------------------------------------------------------

def main_view():
    ctrl = rel({"type": "ViewMainController", "view": ref("MainView", "UIView"),
                "buttonPlay": ref("MainView/ButtonPlayHolder/ButtonPlay", "UIButton"),
                "buttonSettings": ref("MainView/ButtonSettings", "UIButton")}, "MainView")
    return stretch("MainView", comps=[view(), ctrl], children=[
        stretch("Backdrop", comps=[image("#7B2CBF55", raycast=True)]),
        node("Logo", (0.5, 1), pos=(0, -250), size=(260, 260), comps=[image(WHITE, "logo", aspect=True)]),
        node("Title", (0.5, 1), pos=(0, -420), size=(480, 100), comps=[text("Loomline", 92, WHITE, outline=4, shadow=(0, -6), fit=True)]),
        node("Tagline", (0.5, 1), pos=(0, -492), size=(460, 44), comps=[text("Knit your dress. Reach the podium.", 28, WHITE, outline=2, fit=True)]),
        button("ButtonPlay", "PLAY", PINK, (0.5, 0), (0, 250), (340, 110), icon="play", label_size=56),
        node("ButtonSettings", (0, 0), pos=(70, 70), size=(84, 84), comps=[image("#FFFFFFE6", rounded=42), {"type": "UIButton"}],
             children=[node("Icon", (0.5, 0.5), size=(52, 52), comps=[image(NAVY, "gear", aspect=True)])]),
    ])


# ---- settings ------------------------------------------------------------------------------------

def toggle_row(name, label, icon, y):
    return node(name, (0.5, 1), pos=(0, y), size=(380, 80), children=[
        node("Icon", (0, 0.5), pos=(36, 0), size=(52, 52), comps=[image(PURPLE, icon, aspect=True)]),
        node("Label", (0, 0.5), pos=(80, 0), pivot=(0, 0.5), size=(180, 60), comps=[text(label, 34, NAVY, "MiddleLeft", fit=True)]),
        node("Toggle", (1, 0.5), pos=(-54, 0), size=(100, 54),
             comps=[image(GREEN, rounded=27), {"type": "UIToggle", "knob": ref(name + "/Toggle/Knob", "UIRect"),
                                               "onColor": GREEN, "offColor": GREY, "pressedScale": 0.97}],
             children=[node("Knob", (1, 0.5), (1, 0.5), pivot=(1, 0.5), size=(46, 46), comps=[image(WHITE, rounded=23)])]),
    ])


def settings_view():
    rows = [toggle_row("Music", "Music", "music", -150), toggle_row("Sound", "Sound", "sound", -250),
            toggle_row("Vibration", "Vibration", "vibration", -350)]
    for r in rows:
        k = r["children"][2]["components"][2]
        k["knob"]["ref"] = "Panel/" + k["knob"]["ref"]
    ctrl = rel({"type": "ViewSettingsController", "view": ref("SettingsView", "UIView"),
                "toggleMusic": ref("SettingsView/Panel/Music/Toggle", "UIToggle"),
                "toggleSound": ref("SettingsView/Panel/Sound/Toggle", "UIToggle"),
                "toggleVibration": ref("SettingsView/Panel/Vibration/Toggle", "UIToggle"),
                "buttonClose": ref("SettingsView/Panel/ButtonCloseHolder/ButtonClose", "UIButton")}, "SettingsView")
    return stretch("SettingsView", comps=[view(), ctrl], children=[
        stretch("Backdrop", comps=[image(SHADE, raycast=True)]),
        node("Panel", (0.5, 0.5), size=(440, 580), comps=[image(CREAM, rounded=36)], children=[
            node("Title", (0.5, 1), pos=(0, -66), size=(360, 70), comps=[text("SETTINGS", 52, PURPLE, fit=True)]),
            *rows,
            button("ButtonClose", "DONE", PINK, (0.5, 0), (0, 84), (280, 84), label_size=40),
        ]),
    ])


# ---- loading -------------------------------------------------------------------------------------

def loading_view():
    ctrl = {"type": "ViewLoadingController", "view": ref(".", "UIView")}
    return stretch("LoadingView", comps=[view(), ctrl], children=[
        stretch("Backdrop", comps=[image(PURPLE, raycast=True)]),
        node("Logo", (0.5, 0.5), pos=(0, 80), size=(220, 220), comps=[image(WHITE, "logo", aspect=True)]),
        node("Text", (0.5, 0.5), pos=(0, -90), size=(400, 60), comps=[text("LOADING…", 44, WHITE, outline=2, fit=True)]),
    ])


# ---- the canvas in the game scene ----------------------------------------------------------------

def game_ui():
    screens = ["PlayView", "FinishView", "MainView", "SettingsView", "LoadingView"]
    mgr = {"type": "UIManager"}
    for s, f in zip(screens, ["viewPlay", "viewFinish", "viewMain", "viewSettings", "viewLoading"]):
        mgr[f] = {"ref": "UI/" + s, "component": "UIView"}
    return {"name": "UI", "components": [{"type": "Canvas"}, mgr],
            "children": [{"template": "prefabs/ui/%s.json" % s, "name": s} for s in screens]}


# ---- the entry scene ------------------------------------------------------------------------------

def entry_scene():
    canvas = {"name": "UI", "components": [{"type": "Canvas"}], "children": [
        stretch("Background", comps=[image(PURPLE)], children=[
            node("Glow", (0.5, 0.5), pos=(0, 140), size=(520, 520), comps=[image("#FF4F8B33", rounded=260)]),
        ]),
        node("Logo", (0.5, 0.5), pos=(0, 150), size=(300, 300), comps=[image(WHITE, "logo", aspect=True)], children=[
            node("Title", (0.5, 0), pos=(0, -70), size=(460, 100), comps=[text("Loomline", 88, WHITE, outline=4, shadow=(0, -6), fit=True)]),
        ]),
        node("Percent", (0.5, 0), pos=(0, 200), size=(360, 64), comps=[text("", 44, WHITE, outline=2.5, fit=True)]),
        node("Maker", (0.5, 0), pos=(0, 70), size=(400, 36), comps=[text("a knitting runner", 24, "#FFFFFFAA", fit=True)]),
    ]}
    loader = {"name": "EntrySceneLoader", "components": [{
        "type": "EntrySceneLoader", "strSceneNameToLoad": "Game", "trLogo": ref("UI/Logo"),
        "textLoadingPercent": ref("UI/Percent", "UIText"), "bRequireUserInput": False}]}
    camera = {"name": "Camera", "components": [{"type": "Camera", "clearFlags": "SolidColor",
                                                "backgroundColor": PURPLE}]}
    return {"name": "Entry", "objects": [camera, canvas, loader]}


if __name__ == "__main__":
    write("scenes/Entry.json", entry_scene())
    write("prefabs/ui/PlayView.json", play_view())
    write("prefabs/ui/FinishView.json", finish_view())
    write("prefabs/ui/MainView.json", main_view())
    write("prefabs/ui/SettingsView.json", settings_view())
    write("prefabs/ui/LoadingView.json", loading_view())
    print(json.dumps(game_ui()))
