#include <stdexcept>

#include "res/menu_template.h"

namespace res {
namespace {

const std::vector<MenuItemTemplate> kTrayMenu = {
    {ID_MENU_DIAL, "RAS接続", {}},
    {ID_MENU_HANGUP, "RAS切断", {}},
    {ID_MENU_TRANSFER, "手動転送", {}},
    {ID_MENU_CANCEL, "転送ｷｬﾝｾﾙ", {}},
    {ID_MENU_COPY_IP, "IPｱﾄﾞﾚｽをｺﾋﾟｰ", {}},
    {ID_MENU_LOG, "ﾛｸﾞ", {}},
    {0, nullptr, {}},
    {0, "ﾍﾙﾌﾟ", {{ID_MENU_HELP, "TAVEKﾍﾙﾌﾟ", {}}, {ID_MENU_VERSION, "ﾊﾞｰｼﾞｮﾝ情報", {}}}},
    {ID_MENU_EXIT, "終了", {}},
};

}  // namespace

const std::vector<MenuItemTemplate>& PopupMenuById(int id) {
  if (id == 136) return kTrayMenu;
  throw std::out_of_range("no menu with that id");
}

}  // namespace res
