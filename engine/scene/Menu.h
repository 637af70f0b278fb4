#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

namespace engine {

// A tappable item of a menu. Activation happens when a touch that began on the item ends on it.
class MenuItem : public Node {
public:
    using Callback = std::function<void(MenuItem* sender)>;

    const char* className() const override { return "MenuItem"; }
    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isSelected() const { return selected_; }
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    virtual void activate();
    void setCallback(Callback callback) { callback_ = std::move(callback); }

protected:
    MenuItem();
    bool initWithCallback(Callback callback);

private:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

// An item drawn with a normal picture, a selected picture while pressed and an optional disabled
// picture. Its size is the normal picture's. Its colour tints all of its pictures (those set
// later too), as its opacity fades them.
class MenuItemImage : public MenuItem {
public:
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 Callback callback);
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const std::string& disabled, Callback callback);
    using MenuItem::init;  // the base's init() stays visible beside the overload below
    bool init(const std::string& normal, const std::string& selected, const std::string& disabled,
              Callback callback);
    const char* className() const override { return "MenuItemImage"; }

    Sprite* getNormalImage() const { return normal_; }
    Sprite* getSelectedImage() const { return selected_; }
    void setNormalImage(const std::string& file);
    void setSelectedImage(const std::string& file);
    // The picture on show now.
    const std::string& getFileName() const;

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    void setColor(Color3B color) override;

private:
    void showImage(Sprite* image);
    Sprite* replaceImage(Sprite* old, const std::string& file);

    Sprite* normal_ = nullptr;
    Sprite* selected_ = nullptr;
    Sprite* disabled_ = nullptr;
};

// A layer of menu items that claims the touches beginning on one of its enabled, visible items.
// Created at the window centre, like a layer positioned by its corner.
class Menu : public Layer {
public:
    static Menu* create();
    static Menu* create(std::initializer_list<MenuItem*> items);
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    using Layer::init;  // the base's init() stays visible beside the overload below
    bool init(const std::vector<MenuItem*>& items);
    const char* className() const override { return "Menu"; }

    // The menu's own switch: a disabled menu claims no touches.
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);

    void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(5); }
    void alignItemsHorizontallyWithPadding(float padding);
    void alignItemsVertically() { alignItemsVerticallyWithPadding(5); }
    void alignItemsVerticallyWithPadding(float padding);

    bool claimsTouches() const override { return true; }
    bool onTouchClaimBegan(Touch* touch) override;
    void onClaimedTouchMoved(Touch* touch) override;
    void onClaimedTouchEnded(Touch* touch) override;
    void onClaimedTouchCancelled(Touch* touch) override;
    void onExit() override;

private:
    MenuItem* itemForTouch(const Touch* touch) const;
    bool isShownOnScreen() const;

    bool enabled_ = true;
    RefPtr<MenuItem> pressed_;
};

}  // namespace engine
