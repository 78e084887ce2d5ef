#pragma once
#include <QImage>
#include <QString>

// The side menu's icon of a category, drawn (size is the height; three times as wide): a rounded tile in a colour of
// its own with the category's initials
// ("CFG_Petrol_Gas" -> "PG"). Used where no icon file is installed, so no category goes without its picture.
QImage Drawn_Menu_Icon(const QString& name, int size = 48);

// The initials drawn on the tile: the first letter of each word after the "CFG_" or "TLS_" prefix, at most three.
QString Menu_Icon_Initials(const QString& name);
