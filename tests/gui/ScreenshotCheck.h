// Reads a saved screenshot back: the picture must be of the whole window,
// and the windows inside it must show something where they stand (text of
// labels, buttons and lists is dark on a light ground).
#pragma once
#include <string>

#include <gtest/gtest.h>

#include <wx/image.h>
#include <wx/window.h>

// The picture at path (an invalid image when it cannot be read).
inline wxImage LoadScreenshot(const std::string& path)
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    wxImage image;
    if (!path.empty()) image.LoadFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG);
    return image;
}

// Dark pixels (each channel below 100) of the picture of `shot` where
// `inside`, a window within it, stands.
inline int DarkPixelsOf(const wxImage& picture, wxWindow* shot, wxWindow* inside)
{
    const wxPoint at = inside->GetScreenPosition() - shot->GetScreenPosition();
    const wxSize size = inside->GetSize();
    int n = 0;
    for (int y = std::max(0, at.y); y < std::min(picture.GetHeight(), at.y + size.y); ++y)
        for (int x = std::max(0, at.x); x < std::min(picture.GetWidth(), at.x + size.x); ++x)
            n += picture.GetRed(x, y) < 100 && picture.GetGreen(x, y) < 100 && picture.GetBlue(x, y) < 100 ? 1 : 0;
    return n;
}

// The picture of `shot` at path has the window's size, and each of the
// windows shows at least `ink` dark pixels where it stands.
inline void ExpectPictureShows(const std::string& path, wxWindow* shot, std::initializer_list<wxWindow*> windows,
                               int ink = 20)
{
    const wxImage picture = LoadScreenshot(path);
    ASSERT_TRUE(picture.IsOk()) << path;
    EXPECT_EQ(picture.GetSize(), shot->GetSize());
    for (wxWindow* w : windows) {
        ASSERT_NE(w, nullptr);
        EXPECT_GE(DarkPixelsOf(picture, shot, w), ink)
            << w->GetName().utf8_string() << " " << w->GetLabel().utf8_string();
    }
}
