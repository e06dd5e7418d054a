// Reading keys: the conversion of readings into `ReadingKey`s, the index slots and their labels.
#include "index/reading.h"

#include <array>
#include <cstring>

#include "base/text.h"

namespace kv {

// Each entry is a double-byte character followed by its key value: the compiler turns these
// UTF-8 literals into the CP932 bytes. Voiced and small forms share the plain kana's value, so
// that がっこう and カッコウ give the same key. ﾝ and ｦ are re-coded by the second mapping.
const char ReadingTable[] =
    "アｱ" "ァｱ" "あｱ" "ぁｱ"
    "イｲ" "ィｲ" "いｲ" "ぃｲ"
    "ウｳ" "ゥｳ" "うｳ" "ぅｳ" "ヴｳ"
    "エｴ" "ェｴ" "えｴ" "ぇｴ"
    "オｵ" "ォｵ" "おｵ" "ぉｵ"
    "カｶ" "ガｶ" "かｶ" "がｶ"
    "キｷ" "ギｷ" "きｷ" "ぎｷ"
    "クｸ" "グｸ" "くｸ" "ぐｸ"
    "ケｹ" "ゲｹ" "けｹ" "げｹ"
    "コｺ" "ゴｺ" "こｺ" "ごｺ"
    "サｻ" "ザｻ" "さｻ" "ざｻ"
    "シｼ" "ジｼ" "しｼ" "じｼ"
    "スｽ" "ズｽ" "すｽ" "ずｽ"
    "セｾ" "ゼｾ" "せｾ" "ぜｾ"
    "ソｿ" "ゾｿ" "そｿ" "ぞｿ"
    "タﾀ" "ダﾀ" "たﾀ" "だﾀ"
    "チﾁ" "ヂﾁ" "ちﾁ" "ぢﾁ"
    "ツﾂ" "ッﾂ" "ヅﾂ" "つﾂ" "っﾂ" "づﾂ"
    "テﾃ" "デﾃ" "てﾃ" "でﾃ"
    "トﾄ" "ドﾄ" "とﾄ" "どﾄ"
    "ナﾅ" "なﾅ"
    "ニﾆ" "にﾆ"
    "ヌﾇ" "ぬﾇ"
    "ネﾈ" "ねﾈ"
    "ノﾉ" "のﾉ"
    "ハﾊ" "バﾊ" "パﾊ" "はﾊ" "ばﾊ" "ぱﾊ"
    "ヒﾋ" "ビﾋ" "ピﾋ" "ひﾋ" "びﾋ" "ぴﾋ"
    "フﾌ" "ブﾌ" "プﾌ" "ふﾌ" "ぶﾌ" "ぷﾌ"
    "ヘﾍ" "ベﾍ" "ペﾍ" "へﾍ" "べﾍ" "ぺﾍ"
    "ホﾎ" "ボﾎ" "ポﾎ" "ほﾎ" "ぼﾎ" "ぽﾎ"
    "マﾏ" "まﾏ"
    "ミﾐ" "みﾐ"
    "ムﾑ" "むﾑ"
    "メﾒ" "めﾒ"
    "モﾓ" "もﾓ"
    "ヤﾔ" "ャﾔ" "やﾔ" "ゃﾔ"
    "ユﾕ" "ュﾕ" "ゆﾕ" "ゅﾕ"
    "ヨﾖ" "ョﾖ" "よﾖ" "ょﾖ"
    "ラﾗ" "らﾗ"
    "リﾘ" "りﾘ"
    "ルﾙ" "るﾙ"
    "レﾚ" "れﾚ"
    "ロﾛ" "ろﾛ"
    "ワﾜ" "ヮﾜ" "わﾜ"
    "ンﾝ" "んﾝ"
    "ヲｦ" "をｦ"
    "ＡA" "ＢB" "ＣC" "ＤD" "ＥE" "ＦF" "ＧG" "ＨH" "ＩI" "ＪJ" "ＫK" "ＬL" "ＭM"
    "ＮN" "ＯO" "ＰP" "ＱQ" "ＲR" "ＳS" "ＴT" "ＵU" "ＶV" "ＷW" "ＸX" "ＹY" "ＺZ"
    "ａA" "ｂB" "ｃC" "ｄD" "ｅE" "ｆF" "ｇG" "ｈH" "ｉI" "ｊJ" "ｋK" "ｌL" "ｍM"
    "ｎN" "ｏO" "ｐP" "ｑQ" "ｒR" "ｓS" "ｔT" "ｕU" "ｖV" "ｗW" "ｘX" "ｙY" "ｚZ"
    "０0" "１1" "２2" "３3" "４4" "５5" "６6" "７7" "８8" "９9"
    "　 " "． " "・ " "＝ " "゛ "
    "ー-" "－-";

static_assert(sizeof ReadingTable == kReadingTableEntries * 3 + 1, "three bytes an entry");

const char SlotLabels[kSlotCount][3] = {
    "ア", "イ", "ウ", "エ", "オ", "カ", "キ", "ク", "ケ", "コ", "サ", "シ", "ス", "セ", "ソ",
    "タ", "チ", "ツ", "テ", "ト", "ナ", "ニ", "ヌ", "ネ", "ノ", "ハ", "ヒ", "フ", "ヘ", "ホ",
    "マ", "ミ", "ム", "メ", "モ", "ヤ", "ユ", "ヨ", "ラ", "リ", "ル", "レ", "ロ", "ワ", "他",
};

namespace {

constexpr unsigned char kFirstKana = 0xB1;  // ｱ
constexpr unsigned char kLastKana = 0xDC;   // ﾜ

// The key value of every byte, both of one-byte characters of the reading and of the results
// of the table: the letter case and the second mapping applied, ' ' for a character that is
// dropped, 0 for a byte that has no place in a key (control bytes, DEL, the half-width
// punctuation ｡｢｣､ like their full-width forms, bytes that are no character).
struct KeyMaps {
    std::array<unsigned char, 256> single{};
    std::array<unsigned char, 0x10000> pair{};  // by (lead << 8) | trail; 0 = not in the table
};

unsigned char Byte(const char* s, int i) { return static_cast<unsigned char>(s[i]); }

void FillKeyMaps(KeyMaps& m) {
    for (int b = 0x20; b < 0x7F; ++b) m.single[b] = static_cast<unsigned char>(b);
    for (int b = 'a'; b <= 'z'; ++b) m.single[b] = static_cast<unsigned char>(b - 'a' + 'A');
    for (int b = kFirstKana; b <= kLastKana; ++b) m.single[b] = static_cast<unsigned char>(b);
    const char small[] = "ｧｨｩｪｫｬｭｮｯ";
    const char plain[] = "ｱｲｳｴｵﾔﾕﾖﾂ";
    for (int i = 0; small[i]; ++i) m.single[Byte(small, i)] = Byte(plain, i);
    const char dropped[] = "ﾞﾟ･";
    for (int i = 0; dropped[i]; ++i) m.single[Byte(dropped, i)] = ' ';
    m.single[Byte("ｰ", 0)] = '-';
    m.single[Byte("ｦ", 0)] = kKeyWo;
    m.single[Byte("ﾝ", 0)] = kKeyN;
    for (const char* e = ReadingTable; *e; e += 3) {
        m.pair[(Byte(e, 0) << 8) | Byte(e, 1)] = m.single[Byte(e, 2)];
    }
}

const KeyMaps& Maps() {
    static KeyMaps maps;
    static const bool filled = (FillKeyMaps(maps), true);
    (void)filled;
    return maps;
}

// Whether every byte of s is printable ASCII (blanks included).
bool IsPlainAscii(const unsigned char* s) {
    for (; *s; ++s) {
        if (*s < 0x20 || *s >= 0x7F) return false;
    }
    return true;
}

}  // namespace

int NormalizeReading(char* out, const char* reading, int capacity, unsigned options) {
    if (capacity <= 0) return 0;
    const KeyMaps& maps = Maps();
    const unsigned char* p = reinterpret_cast<const unsigned char*>(reading ? reading : "");
    const int room = capacity - 1;
    int len = 0;
    while (*p != 0 && len < room) {
        unsigned char key;
        bool asciiBlank = false;
        if (CharLength(reinterpret_cast<const char*>(p)) == 2) {
            key = maps.pair[(p[0] << 8) | p[1]];
            if (key == 0) {
                out[len] = 0;
                return -1;
            }
            // う followed by a separate ゛ is one character, ｳ like ヴ
            static const char u[] = "う", voiced[] = "゛";
            bool uVoiced = p[0] == Byte(u, 0) && p[1] == Byte(u, 1) && p[2] == Byte(voiced, 0) &&
                           p[3] == Byte(voiced, 1);
            p += uVoiced ? 4 : 2;
        } else {
            // initials and a romanised surname ("J.Smith") stay as typed when asked for
            if ((options & kKeepLatinNames) && *p >= 'A' && *p <= 'Z' &&
                (p[1] == '.' || (p[1] >= 'a' && p[1] <= 'z')) && IsPlainAscii(p + 1)) {
                size_t n = std::strlen(reinterpret_cast<const char*>(p));
                if (n > static_cast<size_t>(room - len)) n = static_cast<size_t>(room - len);
                std::memmove(out + len, p, n);
                len += static_cast<int>(n);
                break;
            }
            key = maps.single[*p];
            if (key == 0) {
                out[len] = 0;
                return -1;
            }
            asciiBlank = *p == ' ';
            ++p;
        }
        if (key == ' ' && !(asciiBlank && (options & kKeepAsciiBlanks))) continue;
        out[len++] = static_cast<char>(key);
    }
    out[len] = 0;
    return len;
}

int SlotOfKey(unsigned char first) {
    if (first >= kFirstKana && first <= kLastKana) return first - kFirstKana;
    if (first == kKeyWo || first == kKeyN) return kOtherSlot - 1;
    return kOtherSlot;
}

int DisplayKey(char* out, const char* key, int capacity) {
    if (capacity <= 0) return 0;
    if (!key) key = "";
    int len = 0;
    while (key[len] != 0) {
        int n = CharLength(key + len);
        if (len + n > capacity - 1) break;
        if (n == 2) {
            out[len] = key[len];
            out[len + 1] = key[len + 1];
        } else {
            unsigned char b = Byte(key, len);
            out[len] = b == kKeyWo ? "ｦ"[0] : b == kKeyN ? "ﾝ"[0] : key[len];
        }
        len += n;
    }
    out[len] = 0;
    return len;
}

}  // namespace kv
