// The message table and ShowMessage.
#include "base/messages.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "platform/platform.h"
#include "base/text.h"

namespace kv {

// Turns a message code into a box on screen and the user's button into one of three replies. The
// ShowMessage overloads all go through Show, which looks up the row, formats its text into a
// 128-byte buffer, shows the box through the user platform and maps the button. Show and the
// scoped modal levels share ModalDepth, which decides when the focus goes back. ShowPlainMessage
// uses neither the table nor the depth count; it shares only the button mapping.
const char kProductName[] = "Kinovar";

// Every increment needs its decrement: a level left over would keep the count from reaching 0, and
// Show would never restore the focus again.
int ModalDepth = 0;

// The order matters only in that the last row is the fallback and is never searched.
const MessageRow MessageTable[] = {
    {0, kKindOk, "Kinovar Version 5.3\n映画鑑賞記録データベース\nCopyright (C) 2026 Kinovar developers"},
    {1, kKindOk, "旧形式のファイルです。'Kvconvrt.exe'で新形式に変換してください"},
    {3, kKindOk, "題名が指定されていないか、長すぎます"},
    {4, kKindOk, "フリガナが指定されてないか、フリガナの漢字が変換できません"},
    {5, kKindOk, "フリガナが長すぎます"},
    {6, kKindOk, "ジャンル２だけ指定することはできません"},
    {7, kKindOk, "ジャンル数が多すぎます"},
    {8, kKindOk, "ジャンル名、スタッフ種別名が長すぎます"},
    {9, kKindOk, "\0詳細項目名が長すぎるか、区切り記号が指定されていません (%d行目)"},
    {10, kKindOk, "\0詳細項目の種類が多すぎます (%d行目)"},
    {11, kKindOk, "スタッフ種別/フリガナ/名前を省略することはできません"},
    {12, kKindOk, "スタッフ種別が多すぎます"},
    {13, kKindOk, "スタッフ数が多すぎます"},
    {14, kKindRetryCancel, "同一スタッフが登録済みです"},
    {15, kKindOk, "人名データが長すぎます"},
    {17, kKindOk, "\0詳細項目の値が、項目属性と一致しません (%d行目)"},
    {21, kKindOk, "製作年/国、補足情報、画像ファイル名の長さの合計が大きすぎます"},
    {22, kKindOk, "鑑賞日/製作年に誤りがあります"},
    {24, kKindOk, "映画データが長すぎます"},
    {25, kKindYesNo, "同名のタイトルがあります。登録しますか?"},
    {26, kKindYesNoDefaultNo, "入力データを取り消してよいですか"},
    {27, kKindOk, "スタッフメモが長すぎます"},
    {29, kKindOk, "検索結果が多すぎて全てを表示できません"},
    {30, kKindOk, "\0無効な検索語が指定されました(%d)"},
    {31, kKindOk, "名前が指定されていないか、同じ名前が選択されました"},
    {33, kKindYesNoDefaultNo, "%.*s\n     を削除してよいですか"},
    {34, kKindOk, "メモの編集中です"},
    {35, kKindYesNoDefaultNo, "メモの編集を中止しますか"},
    {36, kKindOk, "すでに同じ名前が定義されています"},
    {37, kKindYesNoDefaultNo, "%.*s\n     はすでに登録されています。この名前に統合しますか?"},
    {42, kKindOk, "データ・エラー[軽傷]、このデータを無視します\n     %.*s"},
    {43, kKindOk, "データ関連付けエラー／%.*s"},
    {44, kKindOk, "有効なレコードを検出できませんでした"},
    {45, kKindOk, "内容確認後、「ファイルの最適化」で正常なファイルを作成してください"},
    {46, kKindOk, "データ更新エラー - %.*s"},
    {50, kKindOkCancel, "ファイルの最適化を開始します"},
    {51, kKindOk, "入出力ファイルが同名です。拡張子を変更してください"},
    {52, kKindOk, "パスが長すぎてファイル名を生成できません"},
    {53, kKindOk, "ファイルの最適化に失敗しました\n     元のファイルは維持されます"},
    {54, kKindOk, "元のファイルと.bakファイルの交換に失敗しました\n     元のファイルは維持されます"},
    {55, kKindOk, "元のファイルと.bakファイルの交換に失敗しました\n     元のファイルは[%.*s]に複写されています"},
    {56, kKindOk, "%.*s\n     に正常なファイルを作成しました"},
    {60, kKindRetryCancel, "読込み専用ファイルです(%.*s)"},
    {61, kKindRetryCancel, "ファイルがオープンできません (%.*s)"},
    {62, kKindOk, "入出力エラーが発生しました\n     %.*s"},
    {63, kKindOk, "ファイルがクローズできません(%.*s)"},
    {69, kKindOk, "ファイルの大きさが許容量を超えました"},
    {70, kKindOk, "フォルダが存在しないか、フォルダではありません"},
    {71, kKindOk, "画像フォルダ内からファイルを選択してください"},
    {72, kKindOk, "\0画像ファイルを読み込めません(%d)"},
    {73, kKindOk, "このフォルダに画像ファイルはありません\n     %.*s"},
    {80, kKindOk, "プリンタがオープンできません"},
    {81, kKindOk, "プリンタに出力できません"},
    {82, kKindOk, "指定された索引範囲の映画はありません"},
    {83, kKindOkCancel, "%.*sの題名一覧を印刷します"},
    {84, kKindOk, "文字サイズに誤りがあります"},
    {85, kKindOk, "メモリー不足です"},
    {86, kKindOk, "ヘルプのページを開くプログラムがありません\n%.*s"},
    {93, kKindOk, "バックアップを作成できませんでした（作業はそのまま続けられます）\n     %.*s"},
    {94, kKindOkCancel, "ファイルをこのバックアップの内容に置き換えます\n     %.*s"},
    {95, kKindOk, "バックアップから復元できませんでした\n     元のファイルは維持されます"},
    {96, kKindOk, "このファイルのバックアップはありません"},
    {97, kKindOk, "\0数値は0から%dまでの範囲で入力してください"},
    {100, kKindOk, "\0ウィンドウが作成できません(%d)"},
    {200, kKindOk, "\0Program error(%d)"},
    {254, kKindOk, "\0Illegal REWRITE operation(%08X)"},
    {255, kKindOk, "\0Illegal message(%d)"},
};
// MessageRowFor takes both its loop bound and the index of the fallback row from kMessageRowCount,
// so the two sizes must agree.
static_assert(std::size(MessageTable) == kMessageRowCount, "every message row is in the table");

// Linear search by code, so rows may have gaps in their numbers. It cannot fail: an unknown code
// gets the last row.
const MessageRow& MessageRowFor(int code) {
    for (int i = 0; i < kMessageRowCount - 1; ++i) {
        if (MessageTable[i].code == code) return MessageTable[i];
    }
    return MessageTable[kMessageRowCount - 1];
}

void FormatMessageText(int code, const char* textArg, int intArg, char out[128]) {
    const MessageRow& row = MessageRowFor(code);
    // the last row is never searched for, so it always stands for a code not found (255
    // included), and that code is its argument
    bool fallback = &row == &MessageTable[kMessageRowCount - 1];
    // The text of code 0 goes out without a number prefix, and both arguments are ignored.
    if (code == 0) {
        std::snprintf(out, 128, "%s", row.text);
        return;
    }
    std::snprintf(out, 128, "%03d ", row.code);
    // A row's code is a uint8_t, so "%03d " always fills exactly 4 bytes and the body starts right
    // behind it.
    char* body = out + 4;
    const size_t room = 128 - 4;
    if (TakesInteger(row)) {
        // The + 1 steps over the marking NUL, without which the format would be empty. Code 16 has
        // no row, so it gives "255 Illegal message(16)".
        std::snprintf(body, room, row.text + 1, fallback ? code : intArg);
        return;
    }
    // The precision leaves the whole line, prefix included, within 127 bytes.
    int precision = 127 - static_cast<int>(std::strlen(row.text));
    const char* arg = textArg ? textArg : "";
    // A negative value would turn into a huge size_t in the call below and lift the limit.
    if (precision < 0) precision = 0;
    // never end the cut-off argument with the first half of a double-byte character
    int cut = static_cast<int>(WholeCharPrefix(arg, static_cast<size_t>(precision)));
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-extra-args"
#pragma GCC diagnostic ignored "-Wformat-security"
    // The 4 bytes of "%.*s" in the row's text vanish when formatted and so pay for the 4-byte
    // prefix. With a 30-byte text the precision is 97, and the line is at most 4 + 26 + 97 = 127
    // bytes. Rows without "%.*s" ignore both extra arguments.
    std::snprintf(body, room, row.text, cut, arg);
#pragma GCC diagnostic pop
}

uint32_t MessageStyle(uint8_t kind) {
    switch (kind) {
    case kKindOkCancel: return kMbOkCancel;
    case kKindAbortRetryIgnore: return kMbAbortRetryIgnore;
    case kKindYesNo: return kMbYesNo;
    case kKindRetryCancel: return kMbRetryCancel;
    // The second button is No, so pressing Enter at once declines.
    case kKindYesNoDefaultNo: return kMbYesNo | kMbDefButton2;
    default: return kMbOk;
    }
}

// Abort and Ignore both count as declining, as does 0, which MessageBox returns on failure; a
// question that was not shown is therefore not taken as accepted.
int ReplyForButton(int buttonId) {
    if (buttonId == kIdOk || buttonId == kIdYes) return ReplyAccept;
    if (buttonId == kIdRetry) return ReplyRetry;
    return ReplyDecline;
}

namespace {

int Show(int code, const char* textArg, int intArg) {
    ++ModalDepth;
    const MessageRow& row = MessageRowFor(code);
    char text[128];
    FormatMessageText(code, textArg, intArg, text);
    int result = ReplyForButton(User().ShowBox(text, kProductName, MessageStyle(row.kind)));
    // Tests the row's code, not the requested one: an unknown code such as 16 is below 100 but
    // lands on row 255 and must end the program too.
    if (row.code >= 100) {
        --ModalDepth;
        Sys().FatalExit(1);
        return result;
    }
    // Only the outermost box restores the focus; under an open dialog the depth is still above 0.
    if (--ModalDepth == 0) User().RestoreFocus();
    return result;
}

}  // namespace

int ShowMessage(int code) { return Show(code, nullptr, 0); }
int ShowMessage(int code, const char* text) { return Show(code, text, 0); }
// Rows marked with a NUL need this overload; through the others their number would print as 0.
int ShowMessage(int code, int value) { return Show(code, nullptr, value); }

void PlainCaptionFromPath(const char* path, char out[128]) {
    char full[128];
    CopyWholeChars(full, path, sizeof full);
    const char* name = full;
    const char* slash = FindLastChar(full, '\\');
    const char* fwd = FindLastChar(full, '/');
    // Whichever separator comes later wins, so "C:\app/kv.exe" gives "kv.exe" and then "kv".
    if (fwd && (!slash || fwd > slash)) slash = fwd;
    if (slash) name = slash + 1;
    std::snprintf(out, 128, "%s", name);
    const char* dot = FindLastChar(out, '.');
    if (dot && EqualsIgnoringCase(dot, ".EXE")) out[dot - out] = 0;
}

int ShowPlainMessage(const char* text, uint32_t style) {
    char path[128];
    Sys().ProgramPath(path, sizeof path);
    char caption[128];
    PlainCaptionFromPath(path, caption);
    return ReplyForButton(User().ShowPlainBox(text, caption, style));
}

}  // namespace kv
