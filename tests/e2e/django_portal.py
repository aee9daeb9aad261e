"""A portal on a real web framework's own sign-in, for the end-to-end tests: Django's sessions,
CSRF protection and login and logout views. A signed-in player who opens the login page is sent
on to the game address; the session cookie outlives the browser ("remember me").

Run by the system's Python, which has Debian's python3-django:
    /usr/bin/python3 django_portal.py HOST PORT FOLDER
It serves HOST's pages on 127.0.0.1:PORT, keeps its database in FOLDER, signs in ACCOUNT with
PASSWORD, and logs each request on its standard error as runserver does.
"""

import sys
from pathlib import Path

LOGIN_PATH = "/zivorod/vlmr/login/"
GAME_ADDRESS = "/zivorod/vlmr/game/?client=2"
LOG_OUT_PATH = "/zivorod/vlmr/logout/"
ACCOUNT, PASSWORD = "nightowl", "moonlit-42"

# The places of the login page's fields and the game page's link, in CSS pixels of the page.
ACCOUNT_FIELD = (450, 111)
PASSWORD_FIELD = (450, 157)
LOG_OUT_LINK = (76, 32)

_LOOK = """<style>
  html, body { margin: 0; height: 100%; color: #c9c3e6; font: 14px sans-serif;
    background: linear-gradient(160deg, #0b1030 0%, #1b1848 55%, #3a1f6b 100%); }
  .placed { position: absolute; box-sizing: border-box; }
  input { border: 1px solid #a9872f; background: #080a24; color: #fff; padding: 0 8px; }
  a, h1 { color: #e8c25a; }
</style>"""

_TEMPLATES = {
    "login.html": """<!doctype html><html><head><title>Velmora - Sign in</title>""" + _LOOK + """
</head><body><h1 class="placed" style="left:28px;top:60px">VELMORA</h1>
<form method="post">{% csrf_token %}
  <input class="placed" name="username" style="left:330px;top:96px;width:240px;height:30px">
  <input class="placed" name="password" type="password"
         style="left:330px;top:142px;width:240px;height:30px">
  <button class="placed" type="submit" style="left:330px;top:236px;width:240px;height:40px">
    Sign in</button>
</form></body></html>""",
    "game.html": """<!doctype html><html><head><title>Velmora | {{ user.username }}</title>
""" + _LOOK + """</head><body>
<a class="placed" href=\"""" + LOG_OUT_PATH + """\" style="left:16px;top:16px;width:120px;height:32px">
  Log out</a>
<h1 style="margin:160px 40px">The night realm, for {{ user.username }}.</h1></body></html>""",
}


def main(host: str, port: str, folder: str) -> None:
    import django
    from django.conf import settings

    settings.configure(
        DEBUG=False,
        ALLOWED_HOSTS=[host.split(":")[0]],
        SECRET_KEY="velmora-test-portal-only",
        ROOT_URLCONF=__name__,
        INSTALLED_APPS=["django.contrib.auth", "django.contrib.contenttypes",
                        "django.contrib.sessions"],
        MIDDLEWARE=["django.contrib.sessions.middleware.SessionMiddleware",
                    "django.middleware.csrf.CsrfViewMiddleware",
                    "django.contrib.auth.middleware.AuthenticationMiddleware"],
        DATABASES={"default": {"ENGINE": "django.db.backends.sqlite3",
                               "NAME": str(Path(folder) / "portal.sqlite3")}},
        TEMPLATES=[{"BACKEND": "django.template.backends.django.DjangoTemplates",
                    "OPTIONS": {"loaders": [("django.template.loaders.locmem.Loader",
                                             _TEMPLATES)]}}],
        LOGIN_URL=LOGIN_PATH,
        LOGIN_REDIRECT_URL=GAME_ADDRESS,
    )
    django.setup()
    from django.contrib.auth.models import User
    from django.core.management import call_command

    call_command("migrate", verbosity=0)
    User.objects.create_user(ACCOUNT, password=PASSWORD)
    call_command("runserver", f"127.0.0.1:{port}", use_reloader=False, use_threading=True)


def _urls():
    from django.contrib.auth import views
    from django.contrib.auth.decorators import login_required
    from django.shortcuts import render
    from django.urls import path

    return [
        path(LOGIN_PATH[1:], views.LoginView.as_view(template_name="login.html",
                                                     redirect_authenticated_user=True)),
        path(LOG_OUT_PATH[1:], views.LogoutView.as_view(next_page=LOGIN_PATH)),
        path("zivorod/vlmr/game/", login_required(lambda request: render(request, "game.html"))),
    ]


def __getattr__(name):
    # Django reads the URL patterns from this module once it is set up.
    if name == "urlpatterns":
        return _urls()
    raise AttributeError(name)


if __name__ == "__main__":
    main(*sys.argv[1:4])
