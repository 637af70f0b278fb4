/*
 * Turns the touches a menu claims into presses of its items, and switches the pictures of image
 * items to match. A claim starts on an enabled, visible item, which is selected and held in
 * pressed_. Moves pass the selection to the item now under the touch, or to none. The end of the
 * touch unselects the held item and then activates it, while a cancel, disabling the menu or
 * leaving the scene just unselects it.
 */
#include "engine/scene/Menu.h"

#include "engine/runtime/Director.h"

namespace engine {

// ---- MenuItem ----------------------------------------------------------------------------------

MenuItem::MenuItem() { setCascadeOpacityEnabled(true); }

bool MenuItem::initWithCallback(Callback callback) {
    // The centre anchor makes an item's position its middle, which the menu's align methods count
    // on.
    setAnchorPoint({0.5f, 0.5f});
    callback_ = std::move(callback);
    return true;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    retain();  // the callback may remove this item
    // A copy is run, since the callback may call setCallback on this item and so replace the
    // function while it executes.
    Callback callback = callback_;
    callback(this);
    release();
}

// ---- MenuItemImage -----------------------------------------------------------------------------

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     Callback callback) {
    return create(normal, selected, "", std::move(callback));
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, Callback callback) {
    return makeAutoreleased<MenuItemImage>(normal, selected, disabled, std::move(callback));
}

bool MenuItemImage::init(const std::string& normal, const std::string& selected,
                         const std::string& disabled, Callback callback) {
    initWithCallback(std::move(callback));
    normal_ = replaceImage(nullptr, normal);
    selected_ = selected.empty() ? nullptr : replaceImage(nullptr, selected);
    disabled_ = disabled.empty() ? nullptr : replaceImage(nullptr, disabled);
    showImage(normal_);
    return true;
}

Sprite* MenuItemImage::replaceImage(Sprite* old, const std::string& file) {
    if (old) removeChild(old);
    Sprite* image = Sprite::create(file);
    image->setAnchorPoint({0, 0});
    image->setColor(getColor());
    addChild(image);
    if (!old || old == normal_) setContentSize(image->getContentSize());
    return image;
}

void MenuItemImage::setNormalImage(const std::string& file) {
    // Read before the swap, which removes the old sprite. A normal picture replaced while hidden
    // stays hidden until showImage brings it back.
    bool shown = normal_ && normal_->isVisible();
    normal_ = replaceImage(normal_, file);
    setContentSize(normal_->getContentSize());
    normal_->setVisible(shown);
}

void MenuItemImage::setSelectedImage(const std::string& file) {
    bool shown = selected_ && selected_->isVisible();
    selected_ = replaceImage(selected_, file);
    selected_->setVisible(shown);
}

const std::string& MenuItemImage::getFileName() const {
    for (Sprite* image : {selected_, disabled_, normal_})
        if (image && image->isVisible()) return image->getFileName();
    return normal_->getFileName();
}

void MenuItemImage::showImage(Sprite* image) {
    // An item without a selected or disabled picture falls back to the normal one.
    if (!image) image = normal_;
    for (Sprite* s : {normal_, selected_, disabled_})
        if (s) s->setVisible(s == image);
}

void MenuItemImage::selected() {
    MenuItem::selected();
    showImage(selected_);
}

void MenuItemImage::unselected() {
    MenuItem::unselected();
    // An item disabled during its press shows the disabled picture once the press is over.
    showImage(isEnabled() ? normal_ : disabled_);
}

void MenuItemImage::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    showImage(enabled ? normal_ : disabled_);
}

void MenuItemImage::setColor(Color3B color) {
    MenuItem::setColor(color);
    for (Sprite* image : {normal_, selected_, disabled_})
        if (image) image->setColor(color);
}

// ---- Menu --------------------------------------------------------------------------------------

Menu* Menu::create() { return createWithArray({}); }

Menu* Menu::create(std::initializer_list<MenuItem*> items) {
    return createWithArray(std::vector<MenuItem*>(items));
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    return makeAutoreleased<Menu>(items);
}

bool Menu::init(const std::vector<MenuItem*>& items) {
    Layer::init();
    setCascadeOpacityEnabled(true);
    Size win = Director::shared().getWinSize();
    setPosition(win.width / 2, win.height / 2);
    int z = 0;
    // Rising z-orders keep the list's order and skip nulls: {a, null, b} gives a 0 and b 1.
    for (MenuItem* item : items)
        if (item) addChild(item, z++);
    setTouchEnabled(true);
    return true;
}

void Menu::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled && pressed_) {
        pressed_->unselected();
        pressed_.reset();
    }
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    // Starting at -padding leaves one gap fewer than there are items. Widths 40 and 60 with
    // padding 5 give 105, so x starts at -52.5 and the centres land at -32.5 and 22.5.
    float width = -padding;
    for (Node* child : getChildren())
        width += child->getContentSize().width * child->getScaleX() + padding;
    float x = -width / 2;
    for (Node* child : getChildren()) {
        float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(x + w / 2, 0);
        x += w + padding;
    }
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    float height = -padding;
    for (Node* child : getChildren())
        height += child->getContentSize().height * child->getScaleY() + padding;
    // Starts at the largest y and works down, so the first child ends up on top.
    float y = height / 2;
    for (Node* child : getChildren()) {
        float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(0, y - h / 2);
        y -= h + padding;
    }
}

bool Menu::isShownOnScreen() const {
    // Hiding an ancestor leaves this node's own flag set, so the whole chain is checked.
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

MenuItem* Menu::itemForTouch(const Touch* touch) const {
    const auto& children = getChildren();
    // Backwards through the drawing order, so of overlapping items the one drawn last wins.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        if (item->containsWorldPoint(touch->location)) return item;
    }
    return nullptr;
}

bool Menu::onTouchClaimBegan(Touch* touch) {
    // While an item is pressed, a second touch is refused.
    if (!enabled_ || pressed_ || !isShownOnScreen()) return false;
    MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    pressed_ = item;
    item->selected();
    return true;
}

void Menu::onClaimedTouchMoved(Touch* touch) {
    MenuItem* item = itemForTouch(touch);
    if (item == pressed_.get()) return;
    if (pressed_) pressed_->unselected();
    pressed_ = item;
    if (item) item->selected();
}

void Menu::onClaimedTouchEnded(Touch* touch) {
    (void)touch;
    // Taken out of pressed_ before the callback runs, as that may disable or remove this menu. The
    // local reference keeps the item alive until the end.
    RefPtr<MenuItem> item = std::move(pressed_);
    pressed_.reset();
    if (!item) return;
    item->unselected();
    // Moves do not look at the menu's switch, so it is read here before activating.
    if (enabled_) item->activate();
}

void Menu::onClaimedTouchCancelled(Touch*) {
    if (pressed_) pressed_->unselected();
    pressed_.reset();
}

void Menu::onExit() {
    // The touch argument is unused there, so null will do.
    onClaimedTouchCancelled(nullptr);
    Layer::onExit();
}

}  // namespace engine
