// ShopBtn.h -- one tab of the shop panel: its button's image with the active and inactive pictures, its
// caption, and the content shown only while the tab is active.
#pragma once

#include <string>

class GameObject;
class Image;
class Text;

class ShopBtn {
public:
    Image* btnImg = nullptr;
    std::string onSpr;
    std::string offSpr;
    GameObject* scroller = nullptr;
    // Optional: the tab's caption, which takes the ink that reads on the picture the tab shows.
    Text* label = nullptr;

    // Shows the tab's content and its active picture, punches the button (unless it is already moving) and
    // plays a soft haptic.
    void Activate();
    // Hides the content; the button shows its inactive picture.
    void Deactivate();

private:
    void ShowPicture(const std::string& sprite);
};
