#!/usr/bin/python3
"""Remakes docs/web-page.png: the page in Debian's chromium, headless, with
the example chosen and the coverage question asked.

  web/screenshot.py [PAGE] [PNG] [WIDTH]
"""

import os
import sys
import tempfile

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
page = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else os.path.join(root, "build-web", "tessary.html")
png = sys.argv[2] if len(sys.argv) > 2 else os.path.join(root, "docs", "web-page.png")
width = int(sys.argv[3]) if len(sys.argv) > 3 else 760

options = webdriver.ChromeOptions()
options.binary_location = "/usr/bin/chromium"
for flag in ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
             "--disable-background-networking", "--disable-component-update", "--disable-sync",
             "--user-data-dir=" + tempfile.mkdtemp(), "--window-size=%d,760" % width,
             "--hide-scrollbars"]:
    options.add_argument(flag)
if os.getuid() == 0:
    options.add_argument("--no-sandbox")
driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
try:
    driver.get("file://" + page)
    driver.find_element(By.ID, "learnerFolderInput").send_keys(os.path.join(root, "examples", "learner"))
    driver.find_element(By.ID, "annotationFileInput").send_keys(
        os.path.join(root, "examples", "AnnotatedTempGrammar.txt"))
    driver.find_element(By.ID, "Command1").click()
    WebDriverWait(driver, 60).until(
        lambda d: d.execute_script("return document.getElementById('question').open"))
    driver.save_screenshot(png)
finally:
    driver.quit()
