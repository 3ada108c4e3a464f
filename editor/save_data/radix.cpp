// The radix procedures of the codec: a whole number of any length, written in
// the digits of one base, turned into the digits of another.
//
// A number is held as limbs in a base R = b^k (b the base to write in, R at
// most 2^32), so that writing its digits takes one pass. Reading the digits
// of the other base is divide and conquer: the digits are cut into blocks
// from the least significant end, each block is evaluated by Horner's rule,
// and neighbouring blocks are joined as high × base^(low's length) + low,
// level by level, with Karatsuba multiplication. For n digits that costs about
// n^1.6 limb products instead of the n^2 of Horner's rule over the whole text.
#include <QString>
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "mod_public.h"

namespace mod_public {
namespace {

using Limb = std::uint32_t;
using Wide = std::uint64_t;
// Least significant limb first, no zero limb on top (zero is empty).
using Number = std::vector<Limb>;

constexpr char16_t kDigits[] = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
// The value of a character that is not in the digit list.
constexpr Limb kNotADigit = 36;

// Bases of limbs. split(t, carry) answers t mod R and sets carry to t / R.
struct DecimalLimbs {  // R = 10^9, a constant the compiler divides by cheaply
    static constexpr Wide kRadix = 1000000000;
    Wide radix() const { return kRadix; }
    Limb split(Wide t, Wide& carry) const {
        carry = t / kRadix;
        return Limb(t - carry * kRadix);
    }
};
struct BinaryLimbs {  // R = 2^bits
    int bits;
    Wide radix() const { return Wide(1) << bits; }
    Limb split(Wide t, Wide& carry) const {
        carry = t >> bits;
        return Limb(t & ((Wide(1) << bits) - 1));
    }
};
struct AnyLimbs {
    Wide r;
    Wide radix() const { return r; }
    Limb split(Wide t, Wide& carry) const {
        carry = t / r;
        return Limb(t - carry * r);
    }
};

void Trim(Number& a) {
    while (!a.empty() && a.back() == 0) a.pop_back();
}

// a × factor + addend, in place; factor × R and addend stay below 2^64.
template <class R>
void Mul_Small_Add(const R& rad, Number& a, Wide factor, Wide addend) {
    Wide carry = addend;
    for (Limb& limb : a) limb = rad.split(Wide(limb) * factor + carry, carry);
    while (carry) a.push_back(rad.split(carry, carry));
}

// r[off...] += x; r is long enough for the sum.
template <class R>
void Add_Into(const R& rad, Number& r, std::size_t off, const Limb* x, std::size_t nx) {
    Wide carry = 0;
    std::size_t i = 0;
    for (; i < nx; ++i) r[off + i] = rad.split(Wide(r[off + i]) + x[i] + carry, carry);
    for (std::size_t k = off + i; carry; ++k) r[k] = rad.split(Wide(r[k]) + carry, carry);
}

template <class R>
Number Add(const R& rad, const Limb* a, std::size_t na, const Limb* b, std::size_t nb) {
    if (na < nb) {
        std::swap(a, b);
        std::swap(na, nb);
    }
    Number r(a, a + na);
    r.push_back(0);
    Add_Into(rad, r, 0, b, nb);
    Trim(r);
    return r;
}

// x -= y, where x ≥ y.
template <class R>
void Sub_From(const R& rad, Number& x, const Number& y) {
    const Wide radix = rad.radix();
    Wide borrow = 0;
    for (std::size_t i = 0; i < x.size() && (i < y.size() || borrow); ++i) {
        const Wide sub = (i < y.size() ? y[i] : 0) + borrow;
        if (Wide(x[i]) >= sub) {
            x[i] = Limb(x[i] - sub);
            borrow = 0;
        } else {
            x[i] = Limb(Wide(x[i]) + radix - sub);
            borrow = 1;
        }
    }
    Trim(x);
}

constexpr std::size_t kKaratsubaFrom = 40;  // limbs of the shorter factor

template <class R>
Number Multiply(const R& rad, const Limb* a, std::size_t na, const Limb* b, std::size_t nb) {
    while (na && a[na - 1] == 0) --na;
    while (nb && b[nb - 1] == 0) --nb;
    if (na < nb) {
        std::swap(a, b);
        std::swap(na, nb);
    }
    if (nb == 0) return {};
    Number r(na + nb, 0);
    if (nb < kKaratsubaFrom) {
        for (std::size_t i = 0; i < nb; ++i) {
            // Each step stays below R^2 <= 2^64: (R-1)^2 + 2(R-1).
            const Wide bi = b[i];
            Wide carry = 0;
            for (std::size_t j = 0; j < na; ++j)
                r[i + j] = rad.split(bi * a[j] + r[i + j] + carry, carry);
            r[i + na] = Limb(carry);
        }
    } else if (na >= 2 * nb) {
        // Far apart in length: pieces of the longer one, each as long as the shorter.
        for (std::size_t off = 0; off < na; off += nb) {
            const Number part = Multiply(rad, a + off, std::min(nb, na - off), b, nb);
            Add_Into(rad, r, off, part.data(), part.size());
        }
    } else {
        // a = a1 R^m + a0, b = b1 R^m + b0, and b is longer than m.
        const std::size_t m = na / 2;
        const Number z0 = Multiply(rad, a, m, b, m);
        const Number z2 = Multiply(rad, a + m, na - m, b + m, nb - m);
        const Number sa = Add(rad, a, m, a + m, na - m);
        const Number sb = Add(rad, b, m, b + m, nb - m);
        Number z1 = Multiply(rad, sa.data(), sa.size(), sb.data(), sb.size());
        Sub_From(rad, z1, z0);
        Sub_From(rad, z1, z2);
        Add_Into(rad, r, 0, z0.data(), z0.size());
        Add_Into(rad, r, m, z1.data(), z1.size());
        Add_Into(rad, r, 2 * m, z2.data(), z2.size());
    }
    Trim(r);
    return r;
}

// The value of digits d (most significant first, each 0 to 36) in base
// `from`, as limbs of `rad`.
template <class R>
Number Digits_Value(const R& rad, const std::vector<Limb>& d, Wide from) {
    // Digits go in g at a time: a group's value, up to 37 × from^g, and
    // from^g as a factor keep every step of Mul_Small_Add below 2^64.
    int g = 1;
    Wide group_factor = from;
    while (group_factor * from * 37 < (Wide(1) << 32)) {
        group_factor *= from;
        ++g;
    }
    const std::size_t block = std::size_t(g) * 16;  // digits of one Horner block
    const std::size_t n = d.size();

    auto horner = [&](std::size_t first, std::size_t last) {
        Number v;
        for (std::size_t pos = first; pos < last;) {
            const std::size_t len = std::min<std::size_t>(g, last - pos);
            Wide chunk = 0, factor = 1;
            for (std::size_t i = 0; i < len; ++i, ++pos) {
                chunk = chunk * from + d[pos];
                factor *= from;
            }
            Mul_Small_Add(rad, v, factor, chunk);
            Trim(v);
        }
        return v;
    };

    // Blocks from the least significant end; only the top one may be short.
    std::vector<Number> level;
    for (std::size_t end = n; end > 0;) {
        const std::size_t first = end > block ? end - block : 0;
        level.push_back(horner(first, end));
        end = first;
    }
    if (level.empty()) return {};
    // from^(digits of one block at this level).
    Number power{1};
    for (std::size_t i = 0; i < block; i += g) Mul_Small_Add(rad, power, group_factor, 0);
    Trim(power);
    while (level.size() > 1) {
        std::vector<Number> up;
        up.reserve((level.size() + 1) / 2);
        for (std::size_t i = 0; i + 1 < level.size(); i += 2) {
            const Number& low = level[i];
            const Number& high = level[i + 1];
            Number v = Multiply(rad, high.data(), high.size(), power.data(), power.size());
            v.resize(std::max(v.size(), low.size()) + 1, 0);
            Add_Into(rad, v, 0, low.data(), low.size());
            Trim(v);
            up.push_back(std::move(v));
        }
        if (level.size() % 2) up.push_back(std::move(level.back()));
        level = std::move(up);
        if (level.size() > 1) power = Multiply(rad, power.data(), power.size(), power.data(), power.size());
    }
    return std::move(level.front());
}

// The digits of a number held in limbs of base to^k, without leading zeros
// (zero gives the empty text).
QString Digits_Text(const Number& v, Limb to, int k) {
    std::u16string out;
    out.reserve(v.size() * std::size_t(k));
    for (Limb limb : v)
        for (int i = 0; i < k; ++i) {
            out.push_back(kDigits[limb % to]);
            limb /= to;
        }
    while (!out.empty() && out.back() == u'0') out.pop_back();
    std::reverse(out.begin(), out.end());
    return QString::fromStdU16String(out);
}

void Check_Base(int base) {
    if (base < 2 || base > 36)
        throw CodecError(CodecError::Kind::Range,
                         "base " + std::to_string(base) + " outside 2 to 36");
}

// Digit values of the text turned to upper case: the position in the digit
// list, 36 for any other character. No digit is tested against the base.
std::vector<Limb> Digit_Values(const QString& text) {
    const QString upper = text.toUpper();
    std::vector<Limb> d;
    d.reserve(std::size_t(upper.size()));
    for (const QChar c : upper) {
        const char16_t u = c.unicode();
        d.push_back(u >= u'0' && u <= u'9'   ? Limb(u - u'0')
                    : u >= u'A' && u <= u'Z' ? Limb(u - u'A' + 10)
                                             : kNotADigit);
    }
    return d;
}

// Writes digits d of base `from` in base `to`.
QString Convert(const std::vector<Limb>& d, int from, int to) {
    // Limbs of to^k, the largest power not above 2^32.
    int k = 1;
    Wide r = Wide(to);
    while (r * Wide(to) <= (Wide(1) << 32)) {
        r *= Wide(to);
        ++k;
    }
    if (to == 10) return Digits_Text(Digits_Value(DecimalLimbs{}, d, Wide(from)), 10, 9);
    if ((to & (to - 1)) == 0) {
        int bits = 0;
        while ((Wide(1) << bits) < r) ++bits;
        return Digits_Text(Digits_Value(BinaryLimbs{bits}, d, Wide(from)), Limb(to), k);
    }
    return Digits_Text(Digits_Value(AnyLimbs{r}, d, Wide(from)), Limb(to), k);
}

}  // namespace

QString Radix_To_Decimal(const QString& text, int base) {
    Check_Base(base);
    const QString decimal = Convert(Digit_Values(text), base, 10);
    return decimal.isEmpty() ? QStringLiteral("0") : decimal;
}

QString Decimal_To_Radix(const QString& text, int base) {
    Check_Base(base);
    std::vector<Limb> d;
    d.reserve(std::size_t(text.size()));
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            throw CodecError(CodecError::Kind::Range, "not a decimal number: a character " +
                                                          std::to_string(c.unicode()));
        d.push_back(Limb(c.unicode() - u'0'));
    }
    return Convert(d, 10, base);
}

// The same as Decimal_To_Radix(Radix_To_Decimal(text, from), to), without the
// decimal text between.
QString Radix_Convert(const QString& text, int from_base, int to_base) {
    Check_Base(from_base);
    Check_Base(to_base);
    return Convert(Digit_Values(text), from_base, to_base);
}

}  // namespace mod_public
