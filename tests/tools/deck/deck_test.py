#!/usr/bin/env python3
"""The deck tool against small decks that each hide one fault, and the import's counts.

Run by ctest; `python3 tests/tools/deck/deck_test.py` runs it alone."""

import json
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[3]
sys.path.insert(0, str(ROOT / "tools" / "deck"))
import deck  # noqa: E402

def word(n):
    """A made-up word of its own for each n, so that no two fixture cards share one by chance."""
    return "w" + "".join(chr(ord("a") + (n // 26**k) % 26) for k in (2, 1, 0)) + "x"


def card(n, p=0.5):
    """Card n: two sides of words no other card uses, the same in every language."""
    return {"p": p, **{language: [f"{word(4 * n)} {word(4 * n + 1)}", f"{word(4 * n + 2)} {word(4 * n + 3)}"] for language in deck.LANGUAGES}}


def pack(name, count=20, start=0):
    return {"name": name, "cards": [card(start + i, p=0.3 + 0.02 * i) for i in range(count)]}


class DeckTest(unittest.TestCase):
    def setUp(self):
        self.folder = Path(tempfile.mkdtemp())
        (self.folder / "content" / "categories").mkdir(parents=True)
        (self.folder / "src").mkdir()

    def write_deck(self, packs):
        entries = []
        for authored in packs:
            file = f"categories/{authored['name'].lower()}.json"
            entries.append({"name": authored["name"], "file": file, "title": [authored["name"]] * 6})
            (self.folder / "content" / file).write_text("{}")
        (self.folder / "content" / "categories.json").write_text(json.dumps(entries))
        for authored in packs:
            path = self.folder / "src" / f"{authored['name'].lower()}.json"
            path.write_text(json.dumps(authored, ensure_ascii=False))
            self.run_tool("import", str(path))

    def run_tool(self, *args):
        return subprocess.run(
            [sys.executable, str(ROOT / "tools" / "deck" / "deck.py"), "--content", str(self.folder / "content"), *args],
            capture_output=True,
            text=True,
        )

    def test_an_imported_deck_is_clean_and_imports_the_same_counts_again(self):
        self.write_deck([pack("ALPHA"), pack("BETA", start=100)])
        first = (self.folder / "content" / "categories" / "alpha.json").read_text()
        result = self.run_tool("check")
        self.assertEqual(result.returncode, 0, result.stdout)
        self.run_tool("import", str(self.folder / "src" / "alpha.json"))
        self.assertEqual(first, (self.folder / "content" / "categories" / "alpha.json").read_text())
        questions = json.loads(first)["questions"]
        totals = [q["choice1votes"] + q["choice2votes"] for q in questions["EN"]]
        self.assertGreater(sum(totals[:5]), sum(totals[-5:]), "older cards collect more votes")
        self.assertTrue(all(questions[language] and questions[language][0]["choice1votes"] == questions["EN"][0]["choice1votes"] for language in deck.LANGUAGES))

    def test_check_names_each_kind_of_fault(self):
        faulty = pack("ALPHA")
        faulty["cards"][3]["DE"][1] = "x" * 71
        faulty["cards"][4]["EN"][0] = "y" * 61
        faulty["cards"][5]["FR"][0] = "Vraiment ?"  # an ordinary space before ?
        faulty["cards"][6]["p"] = 0.95
        copy = dict(faulty["cards"][8])
        copy["p"] = 0.4
        faulty["cards"].append(copy)  # a card asked twice
        self.write_deck([faulty, pack("BETA", start=100)])
        report = self.run_tool("check")
        self.assertEqual(report.returncode, 1)
        for expected in (
            "ALPHA[3] DE choice2: 71 characters, at most 70",
            "ALPHA[4] EN choice1: 61 characters, at most 60",
            "ALPHA[5] FR choice1: French takes a no-break space",
            "ALPHA[6] 9",
            "ALPHA[8] ~ ALPHA[20]",
        ):
            self.assertIn(expected, report.stdout)

    def test_counts_nobody_voted_for_are_named(self):
        self.write_deck([pack("ALPHA")])
        path = self.folder / "content" / "categories" / "alpha.json"
        questions = json.loads(path.read_text())["questions"]
        for language in deck.LANGUAGES:
            for i, question in enumerate(questions[language]):
                question["choice1votes"], question["choice2votes"] = 400 + 40 * i, 600 + 60 * i  # 40 % each, growing
            questions[language][2]["choice1votes"] = 500000  # half a million among a thousand
        questions["ES"][7]["choice2votes"] += 1
        path.write_text(json.dumps({"questions": questions}))
        report = self.run_tool("counts").stdout
        self.assertIn("shares are whole percents", report)
        self.assertRegex(report, r"ALPHA\[2\]: \d+ votes beside neighbours")
        self.assertIn("ALPHA[7]: counts differ between languages", report)
        self.assertIn("the newest cards have more votes", report)

    def test_lint_compares_a_draft_with_the_drafts_beside_it(self):
        self.write_deck([pack("ALPHA"), pack("BETA", start=100)])
        draft = pack("GAMMA", start=200)
        draft["cards"][0] = json.loads((self.folder / "src" / "alpha.json").read_text())["cards"][2]
        draft["cards"][1]["p"] = 0.1
        path = self.folder / "src" / "gamma.json"
        path.write_text(json.dumps(draft))
        report = self.run_tool("lint", str(path))
        self.assertEqual(report.returncode, 1)
        self.assertIn("GAMMA[0] ~ ALPHA[2]", report.stdout)
        self.assertIn("GAMMA[1] p 0.1", report.stdout)

    def test_edits_change_one_card_and_refuse_a_side_the_card_cannot_show(self):
        path = self.folder / "src" / "alpha.json"
        path.write_text(json.dumps(pack("ALPHA")))
        self.assertEqual(self.run_tool("set", str(path), "2", "IT", "Vivere al mare", "Vivere in città").returncode, 0)
        self.assertEqual(json.loads(path.read_text())["cards"][2]["IT"], ["Vivere al mare", "Vivere in città"])
        self.run_tool("share", str(path), "2", "0.35", "--swap")
        turned = json.loads(path.read_text())["cards"][2]
        self.assertEqual((turned["IT"], turned["p"]), (["Vivere in città", "Vivere al mare"], 0.35))
        refused = self.run_tool("set", str(path), "2", "EN", "z" * 61, "Short")
        self.assertEqual(refused.returncode, 2)
        self.assertNotIn("z" * 61, path.read_text())


class TidyTest(unittest.TestCase):
    def test_typography_each_language_expects(self):
        nbsp = "\u00a0"
        cases = [
            ("FR", "Gagner 5 000 € ?", f"Gagner 5{nbsp}000{nbsp}€{nbsp}?"),
            ("FR", 'Dire "salut" à 18 h !', f"Dire «{nbsp}salut{nbsp}» à 18{nbsp}h{nbsp}!"),
            ("FR", f"Déjà{nbsp}? Non : 50 %", f"Déjà{nbsp}? Non{nbsp}: 50{nbsp}%"),
            ("FR", "Dire « salut » puis «ciao»", f"Dire «{nbsp}salut{nbsp}» puis «{nbsp}ciao{nbsp}»"),
            ("IT", 'Dire "ciao" a tutti', "Dire «ciao» a tutti"),
            ("DE", 'Sagen: "Hallo" um 18 h', 'Sagen: "Hallo" um 18 h'),
            ("PT", "Ganhar R$ 6 milhões em 2 milionésimos", f"Ganhar R${nbsp}6{nbsp}milhões em 2 milionésimos"),
            ("EN", "Win £5 million, not 5 millionaires", f"Win £5{nbsp}million, not 5 millionaires"),
        ]
        for language, text, expected in cases:
            with self.subTest(text=text):
                self.assertEqual(deck.tidied(text, language), expected)
                tidy = deck.Card("X", 0, {other: (deck.tidied(text, other), "b") for other in deck.LANGUAGES})
                self.assertEqual(deck.text_faults(tidy), [])


if __name__ == "__main__":
    unittest.main()
