/*
 * Turns one list of key names into compile-time string constants and declares the loaders of the
 * three text dictionaries. The list is a macro that takes another macro X and applies it to each
 * name, so the constants in the class and the array behind All come from one source and keep one
 * order. Code passes a constant where a dictionary key is wanted: a misspelt constant fails to
 * compile, while a misspelt literal would not. Nothing loaded is held here; the loaders work on
 * the shared LocalizedDict, and LanguageChoice::Start sets the language before it calls them.
 */
#pragma once
// The dictionary keys code and templates use, each constant equal to its own name
// (LString::GameBoard_Level is "GameBoard_Level"), and the loading of the three
// dictionaries. Every key has a text in every language's dictionaries; a test checks.

#include <span>
#include <string_view>

// Every key, one line each.
#define TUBESORT_LSTRING_KEYS(X)                                      \
    X(TolmoAdDialog_Content_BtnReward_Text)                           \
    X(TolmoPass_Login_Title)                                          \
    X(TolmoPass_Login_UserName_UserNameInit)                          \
    X(TolmoPass_Login_Password_PasswordInit)                          \
    X(TolmoPass_Login_LoginButton_Text)                               \
    X(TolmoPass_Login_QuickLoginButton_Text)                          \
    X(TolmoPass_Login_FindPasswordButton)                             \
    X(TolmoPass_Login_RegisterButton_Text)                            \
    X(TolmoPass_Register_Title)                                       \
    X(TolmoPass_Register_UserName_UserNameInit)                       \
    X(TolmoPass_Register_Password_PasswordInit)                       \
    X(TolmoPass_Register_Check_PasswordInit)                          \
    X(TolmoPass_Register_UserAgreement)                               \
    X(TolmoPass_FindPassword_Tip)                                     \
    X(QRCodeDialog_Pos_Tip)                                           \
    X(TolmoPass_About_Title)                                          \
    X(TolmoPass_About_FeedBackButton_Text)                            \
    X(TolmoPass_About_TermsButton_Text)                               \
    X(TolmoPass_About_PrivacyButton_Text)                             \
    X(GAMECLIENT_TOLMOPASSLOGIN_REQUESTCALLBACK)                      \
    X(GAMECLIENT_TOLMOPASSLOGIN_REQUESTCALLBACK_1)                    \
    X(UI_TOLMOPASSUI_DOLOGIN)                                         \
    X(UI_TOLMOPASSUI_DOLOGIN_1)                                       \
    X(UI_TOLMOPASSUI_DOREGISTER)                                      \
    X(UI_TOLMOPASSUI_DOREGISTER_1)                                    \
    X(UI_TOLMOPASSUI_DOREGISTER_2)                                    \
    X(UI_TOLMOPASSUI_DOREGISTER_3)                                    \
    X(UI_GAMEBOARD_ONADDBOTTLECLICK)                                  \
    X(UI_GAMEBOARD_ONREVOKECLICK)                                     \
    X(UI_PIGGYBANKBOARD_ONWITHDRAWCLICK)                              \
    X(UI_PIGGYBANKBOARD_ONWITHDRAWCLICK_1)                            \
    X(UI_PIGGYBANKBOARD_ONWITHDRAWCLICK_2)                            \
    X(UI_PIGGYBANKBOARD_ONWITHDRAWCLICK_3)                            \
    X(GUIDEBOARD_STARTGUIDEBALL)                                      \
    X(UTILITY_CHECKUPDATETIMER)                                       \
    X(UTILITY_CHECKUPDATETIMER_1)                                     \
    X(GUIDEBOARD_STARTGUIDEBALL_1)                                    \
    X(UI_RewardDialog_Trans_RewardOpen1_Money)                        \
    X(GameBoard_Level)                                                \
    X(ShopDiaLog_Tips)                                                \
    X(ShopDiaLog_Coin_Tips)                                           \
    X(Share_Text)                                                     \
    X(Push_Text)                                                      \
    X(Push_Text_Title_RedPackage)                                     \
    X(Push_Text_Title_Normal)                                         \
    X(SignItem_SetOrigin)                                             \
    X(LuckTurnModule_Item1)                                           \
    X(LuckTurnModule_Item2)                                           \
    X(LuckTurnModule_Item3)                                           \
    X(LuckTurnModule_GetCoin)                                         \
    X(AddDiamondDialog_OnUiShow)                                      \
    X(GamePauseDialog_LevelInfo)                                      \
    X(GamePauseDialog_GetSuccess)                                     \
    X(BuyPronDialog_RefreshInfo1)                                     \
    X(BuyPronDialog_RefreshInfo2)                                     \
    X(BuyPronDialog_CoinNotEnough)                                    \
    X(BuyPronDialog_BuySuccess)                                       \
    X(LuckyTurnUpgradeDialog_BtnOK1)                                  \
    X(LuckyTurnUpgradeDialog_BtnOK2)                                  \
    X(DailySignDialog_ReFreshBtnVipText)                              \
    X(LuckyTurnDialog_RefreshInfo)                                    \
    X(LuckyTurnDialog_BtnAds)                                         \
    X(PiggyBankDialog_OnBuyAdsBtnClick)                               \
    X(LuckyTurnModule_InitLuckTurnItemInfo1)                          \
    X(LuckyTurnModule_InitLuckTurnItemInfo2)                          \
    X(ShopItem_OnPointerClick)                                        \
    X(UI_ADDBOTTLEDIALOG_CONTENT_TIMESINFO)                           \
    X(UI_MAINBOARD_BTNADDDIAMOND)                                     \
    X(UI_GAMEBOARD_CONTENT_PROP_REVOKE)                               \
    X(UI_GAMEBOARD_CONTENT_PROP_TRANS)                                \
    X(UI_GAMEBOARD_CONTENT_PROP_AUTO)                                 \
    X(UI_PIGGYBANKDIALOG_GET_MONEY)                                   \
    X(UnLockItemDialog_IsUnlockItem1)                                 \
    X(UnLockItemDialog_IsUnlockItem2)                                 \
    X(UnLockItemDialog_IsUnlockItem3)                                 \
    X(UI_TRY_WALLPAPER)                                               \
    X(UI_TRY_BURET)                                                   \
    X(UI_TRY_BALL)                                                    \
    X(ScanRewardDialog_Confirm)                                       \
    X(ScanRewardDialog_Prop_Revoke)                                   \
    X(ScanRewardDialog_Prop_Trans)                                    \
    X(ScanRewardDialog_Prop_Magic)                                    \
    X(ScanRewardDialog_Prop_Coins)                                    \
    X(GuideDialog_Title_1)                                            \
    X(GuideDialog_Title_2)                                            \
    X(GuideDialog_Title_3)                                            \
    X(UI_PIGGYBANKDIALOG_REFRESHSLIDERVALUE_1)                        \
    X(UI_PIGGYBANKDIALOG_REFRESHSLIDERVALUE_2)                        \
    X(UI_PIGGYBANKDIALOG_ONBUYBTNCLICK)                               \
    X(GAMEUI_SHOPITEM_BTNCONSUMABLE)                                  \
    X(UI_TIMELIMITGIFTDIALOG_TXT_TIME)                                \
    X(UI_REMOVEADSDIALOG_BTNTRIAL)                                    \
    X(UI_REMOVEADSDIALOG_BTNTRIAL_1)                                  \
    X(UI_REMOVEADSDIALOG_BTNRETRIAL_1)                                \
    X(UI_REMOVEADSDIALOG_ONUISHOWARGS)                                \
    X(UI_REMOVEADSDIALOG_BTNRETRIAL)                                  \
    X(UI_BUYPROPDIALOG_BTNOK)                                         \
    X(UI_COIN_NOT_ENOUGH)                                             \
    X(UI_GET_ITEM_SUCCESS)                                            \
    X(UI_SHOPDIALOG_NOADS_TEXT)                                       \
    X(UI_VIPDIALOG_FREETRIAL)                                         \
    X(UI_VIPDIALOG_GREATDEAL)                                         \
    X(UI_VIPDIALOG_GREATDEAL_2)                                       \
    X(LocalizationBoard_Text)                                         \
    X(LocalizationBoard_Text_4)                                       \
    X(MainBoard_Button_Text)                                          \
    X(MainBoard_Main_Btn_Play_Text)                                   \
    X(AddDiamondDialog_Content_BG_Title)                              \
    X(AddDiamondDialog_Content_BG_BottomBtn_OK_Text)                  \
    X(DailySignDialog_Content_BG_BG_Title)                            \
    X(DailySignDialog_Content_BG_Buttons_AdsBtn_Text)                 \
    X(DailySignDialog_Content_BG_Buttons_SignBtn_Text)                \
    X(LuckTurnDialog_Content_BG_AdsButton_Text)                       \
    X(LuckTurnDialog_Content_BG_UpgradeButton_Text)                   \
    X(ShopDialog_Content_Top_Title)                                   \
    X(ShopDialog_Content_Top_ToggleGroup_Tog_Ball_Text)               \
    X(ShopDialog_Content_Top_ToggleGroup_Tog_Buret_Text)              \
    X(ShopDialog_Content_Top_ToggleGroup_Tog_Wallpaper_Text)          \
    X(ShopDialog_Content_DisplayContent_UnlockInfo)                   \
    X(AddBottleDialog_Content_BG_BtnAddBottle_Text)                   \
    X(AddBottleDialog_Content_BG_BtnPlay_Text)                        \
    X(BuyBottleDialog_Content_BG_Title)                               \
    X(BuyPropDialog_Content_BG_Title)                                 \
    X(BuyPropDialog_Content_BG_BtnBuy_Text)                           \
    X(GameWinDialog_Content_Title_TitleText)                          \
    X(GameWindIALOG_Content_Full_AdBtn_Text1)                         \
    X(GameWindIALOG_Content_Full_NextBtn_Text1)                       \
    X(LuckyTurnUpgradeDialog_Content_Title)                           \
    X(LuckyTurnUpgradeDialog_Content_Tips)                            \
    X(PiggyBankDialog_Content_BG_Title)                               \
    X(PiggyBankDialog_Content_BottomBtn_OKAds_Text2)                  \
    X(PiggyBankDialog_Content_BottomBtn_OKAds_Text1)                  \
    X(PiggyBankDialog_Content_Slider_Des)                             \
    X(GamePauseDialog_Content_BG_PauseText)                           \
    X(GamePauseDialog_Content_MiddleBtn_TrySkinFrame_TrySkin_Text)    \
    X(GamePauseDialog_Content_MiddleBtn_Ads_Text)                     \
    X(GamePauseDialog_Content_MiddleBtn_dAILYdRAW_Text)               \
    X(SettingDialog_Content_BackGround_Btns_Btn_Level_Text)           \
    X(BuyBottleDialog_Content_BG_TimesInfos)                          \
    X(DailySignDialog_bg_Buttons_Tip)                                 \
    X(GameRewardDialog_Full_NextBtn_Text)                             \
    X(ShopDialog_Content_DisplayContent_BtnUnlock_Text)               \
    X(GameWinDialog_Content_BG_BOX_Tips)                              \
    X(ScanRewardDialog_Title)                                         \
    X(ScanRewardDialog_Comfirm)                                       \
    X(GuideDialog_SkipText)                                           \
    X(GamePauseDialog_Content_BG_MiddleBtn_AllWallpaperUnlock_Text)   \
    X(TimeLimitGiftDialog_Content_BG_Title)                           \
    X(NewPlayerRewardDialog_Content_BG_Title)                         \
    X(VIPDialog_Content_BG_Title)                                     \
    X(VIPDialog_Content_BG_MiddleBtn_FreeTrial_Text)                  \
    X(VIPDialog_Content_BG_MiddleBtn_GreatDeal_Text)                  \
    X(VIPDialog_Content_BG_MiddleBtn_VIPRewards_RemoveADs_Text)       \
    X(VIPDialog_Content_BG_MiddleBtn_VIPRewards_Revivaleveryday_Text) \
    X(VIPDialog_Content_BG_MiddleBtn_GridsRevival_Text)               \
    X(RemoveAdsDialog_Content_BG_Reward)                              \
    X(BuyPropDialog_Content_BG_BottomBtn_OK_Text)                     \
    X(RemoveAdsDialog_Content_BG_BottomBtn_ReTrial_Text)              \
    X(ShopDialog_Content_BG_Title)                                    \
    X(AddDiamondDialog_Content_BG_Title_3)                            \
    X(VIPDialog_Bottle)                                               \
    X(VIPDialog_LuckTurn)                                             \
    X(Shop_Time_Limit)                                                \
    X(Feedback_Content_Email)                                         \
    X(Feedback_Content_Tips_Text)                                     \
    X(Feedback_Content_Title_Text)                                    \
    X(DesktopAd_Badge)                                                \
    X(DesktopAd_Title)                                                \
    X(DesktopAd_RewardIn)                                             \
    X(DesktopAd_RewardEarned)                                         \
    X(DesktopAd_SkipIn)                                               \
    X(DesktopAd_WatchHint)                                            \
    X(DesktopAd_Name)                                                 \
    X(DesktopAd_Tagline)                                              \
    X(DesktopAd_Button)                                               \
    X(DesktopAd_Banner_Text)                                          \
    X(DesktopAd_Note)

namespace yondo {

// Holds static members only, so no object is needed. To add a key, add one X(...) line to the
// list: its constant and its entry in All follow, but its text must be put into every language's
// dictionaries by hand. The name must be a valid C++ identifier that no other member uses, and a
// repeated name does not compile because it declares the same member twice. Spelling and case
// count: ScanRewardDialog_Confirm and ScanRewardDialog_Comfirm are two keys. Respelling a name
// changes the key itself, so the dictionaries and templates that use it must change with it.
class LString {
public:
// The # operator makes a string literal of the argument as written, so X(Share_Text) gives a
// member Share_Text whose value is "Share_Text", and the two cannot drift apart. The list has no
// separators of its own, so each expansion ends with its semicolon here and with a comma in
// LString.cpp. Static constexpr members are implicitly inline, which lets many source files
// include this header with no definition elsewhere. The constants are plain character pointers: ==
// between two of them compares addresses, so compare through std::string_view when the text
// matters.
#define TUBESORT_LSTRING_CONSTANT(name) static constexpr const char* name = #name;
    // The helper macro is passed by name without parentheses, so it expands only once the list has
    // placed it before each key. It must be defined above this line and can be undefined right
    // after, which keeps it out of the files that include this header. TUBESORT_LSTRING_KEYS stays
    // defined because LString.cpp expands it again. In the list, each line but the last ends in a
    // backslash: a key added after DesktopAd_Note needs one on that line first, and a // comment
    // inside the list would swallow the lines joined after it.
    TUBESORT_LSTRING_KEYS(TUBESORT_LSTRING_CONSTANT)
#undef TUBESORT_LSTRING_CONSTANT

    // Every constant, in the order above.
    static std::span<const std::string_view> All();

    // The three dictionaries, loaded in this order at start-up (later ones override).
    static bool Load_TolmoText();
    // Second in the order, so for a key found in several dictionaries its text replaces that of
    // TolmoText and gives way to that of UITemplateText. The result is whatever
    // LocalizedDict::Load reports; LanguageChoice::Start does not look at it and goes on to the
    // next dictionary. The dictionaries belong to the current language, so Localization::Init has
    // to run before this: after Init(zht) the text comes from the "zht/" folder.
    static bool Load_ScriptText();
    // Last in the order, so for a key that all three dictionaries hold, this text is the one that
    // remains. LanguageChoice::Start calls UnLoad before the first of the three loaders, since
    // loading only adds or overrides keys and would otherwise build on the texts of an earlier
    // start-up. Localization::SetLanguage loads no dictionary itself, so a change of language
    // reaches the texts only when the same sequence, UnLoad and then the three loaders, runs after
    // it.
    static bool Load_UITemplateText();
    // The same names as data, for code that goes through the dictionaries in a loop. The loaders
    // in LString.cpp spell their names themselves and do not read this array, so a dictionary that
    // is added, renamed or moved must be changed here, in its loader and in the calls in
    // LanguageChoice::Start. The length follows from the initialiser, so a range-for picks up a
    // new entry with no count to adjust. The views point at string literals, so they may be kept
    // for the life of the process.
    static constexpr std::string_view kDictionaries[] = {"TolmoText", "ScriptText",
                                                         "UITemplateText"};
};

}  // namespace yondo
